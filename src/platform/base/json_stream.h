#pragma once

#include <string_view>
#include <type_traits>

#include "platform/base/json.h"

namespace Base {
namespace Detail {

// A value that is being read, without its type. The base class stands for one that is ignored.
class JsonTarget {
 public:
  struct Place {
    const JsonTarget* Target;
    void* Value;
    std::string_view Member;
  };

  static Place Ignored();

  // Reads a whole value that has no parts.
  virtual void Assign(const Place&, const Json&) const {}

  // Begins an array or an object, and gives the place of what holds its parts.
  virtual Place Open(const Place& place, bool /*isArray*/) const { return place; }

  // The place of the next element, or of the member with that name.
  virtual Place Part(const Place& place, std::string_view /*name*/) const { return place; }

 protected:
  ~JsonTarget() = default;
};

void StreamJson(std::string_view text, JsonTarget::Place root);

template <class T>
JsonTarget::Place PlaceOf(T& value, std::string_view member);

template <class T>
class TypedJsonTarget final : public JsonTarget {
  static constexpr bool IsList = requires(T & value) { value.emplace_back(); };
  static_assert(
      !std::same_as<T, Json> && !requires { typename T::mapped_type; },
      "Maps and Json values need FromJsonText.");

  static T& ValueAt(const Place& place) { return *static_cast<T*>(place.Value); }

  void Assign(const Place& place, const Json& json) const override {
    ReadJson(json, ValueAt(place), place.Member);
  }

  Place Open(const Place& place, bool isArray) const override {
    if constexpr (Optional<T>) {
      const Place inner = PlaceOf(ValueAt(place).emplace(), place.Member);
      return inner.Target->Open(inner, isArray);
    } else if constexpr (IsList) {
      ExpectJson(isArray, place.Member, "an array");
      ValueAt(place).clear();
    } else if (isArray || !JsonRecord<T>) {
      Assign(place, isArray ? Json::array() : Json::object());  // Raises the fitting error.
    }
    return place;
  }

  Place Part(const Place& place, [[maybe_unused]] std::string_view name) const override {
    Place part = Ignored();
    if constexpr (IsList) {
      part = PlaceOf(ValueAt(place).emplace_back(), place.Member);
    } else if constexpr (JsonRecord<T>) {
      VisitJsonFields(ValueAt(place), [&](std::string_view fieldName, auto& field) {
        if (fieldName == name) part = PlaceOf(field, fieldName);
      });
    }
    return part;
  }
};

template <class T>
JsonTarget::Place PlaceOf(T& value, std::string_view member) {
  static constexpr TypedJsonTarget<T> Target;
  return {&Target, &value, member};
}

}  // namespace Detail

// FromJsonText for large files: it fills the records while it parses, and builds no tree. It reads
// neither maps nor Json values.
template <class T>
T StreamJsonText(std::string_view text) {
  T value{};
  Detail::StreamJson(text, Detail::PlaceOf(value, {}));
  return value;
}

}  // namespace Base
