#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/base/enum_names.h"
#include "platform/base/format.h"

// What a log call is given. Each class converts from the caller's own value, without allocation.
namespace Corvay::Logging {

// Super passes every level threshold, though not the category mask.
enum class LogLevel : std::int32_t { Debug, Info, Warn, Error, Super, Exception };
TIDEWELL_ENUM(LogLevel, Debug, Info, Warn, Error, Super, Exception)

template <class T>
concept CategoryValue = std::same_as<T, std::int32_t> ||
    (std::is_enum_v<T>&& std::same_as<std::underlying_type_t<T>, std::int32_t>);

// A value of any enumeration over 32-bit signed integers, or such an integer.
class Category {
 public:
  template <CategoryValue T>
  Category(T value) : _kind(&KindOf<T>), _value(static_cast<std::int32_t>(value)) {}

  std::int32_t Value() const { return _value; }
  const std::type_info& Type() const { return _kind->Type; }

  // Its name, the names of its flags or, failing those, its number.
  std::string ToString() const { return _kind->NameOf(_value); }

 private:
  struct Kind {
    const std::type_info& Type;
    std::string (*NameOf)(std::int32_t);
  };

  template <class T>
  static constexpr Kind KindOf{
      typeid(T), [](std::int32_t value) { return Base::ToText(static_cast<T>(value)); }};

  const Kind* _kind;
  std::int32_t _value;
};

// Refers to any value that has a text, which is not produced until it is asked for.
class Message {
 public:
  template <class T>
  Message(const T& value) : _value(&value), _text(&TextOf<T>) {}

  // The value itself when it is text already, and otherwise `buffer`, filled with its text. Raises
  // a NullReferenceError for a null pointer or an empty optional.
  std::string_view Text(std::string& buffer) const { return _text(_value, buffer); }

 private:
  template <class T>
  static std::string_view TextOf(const void* address, std::string& buffer) {
    const T& value = *static_cast<const T*>(address);
    static_assert(!std::is_null_pointer_v<T>, "There is no message to log.");
    if constexpr (!std::is_array_v<T> && requires { static_cast<bool>(value), *value; }) {
      if (!value) ThrowMissing();
    }
    if constexpr (std::convertible_to<const T&, std::string_view>) {
      return value;
    } else {
      buffer.clear();
      Base::AppendValue(buffer, value);
      return buffer;
    }
  }

  [[noreturn]] static void ThrowMissing();

  const void* _value;
  std::string_view (*_text)(const void*, std::string&);
};

// Points to the object that a message is about, or to none.
class Context {
 public:
  Context() = default;
  Context(std::nullptr_t) {}

  template <class T>
  Context(const T* object) : _object(object), _type(object ? &typeid(*object) : nullptr) {
    if constexpr (std::is_polymorphic_v<T>) _object = dynamic_cast<const void*>(object);
  }

  // The object's run-time type, or null when there is no object.
  const std::type_info* Type() const { return _type; }

  // The object, or null when its run-time type is not exactly T.
  template <class T>
  const T* As() const {
    return _type && *_type == typeid(T) ? static_cast<const T*>(_object) : nullptr;
  }

 private:
  const void* _object = nullptr;
  const std::type_info* _type = nullptr;
};

// An exception as a message: "Base.IoError: The disk is full".
struct ExceptionDescription {
  std::string ToString() const;

  const std::exception& Exception;
};

}  // namespace Corvay::Logging
