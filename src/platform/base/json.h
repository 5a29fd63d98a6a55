#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/enum_names.h"
#include "platform/base/errors.h"
#include "platform/base/json_record.h"
#include "platform/base/name_list.h"

namespace Base {

using Json = nlohmann::json;

inline constexpr int MaxJsonDepth = 256;

// JSON that cannot be read. The message gives the kind of error and its place. It never quotes the
// text, which may hold secrets.
class JsonError : public FormatError {
 public:
  using FormatError::FormatError;
};

// Refuses text that is nested deeper than any of our formats, so that walking a value recursively
// is safe.
Json ParseJson(std::string_view text);

// What parsing a text would make, found by a scan that allocates nothing, so that a budget can be
// checked before the parse. `Values` counts each array, object, element and member once, and an
// empty container twice; `StringBytes` the bytes of every string and member name as the text has
// them. It does not check the syntax.
struct JsonShape {
  std::size_t Values = 0;
  std::size_t StringBytes = 0;
  int Depth = 0;
};
JsonShape MeasureJson(std::string_view text);

// The value as text. Bytes that are not UTF-8 become U+FFFD.
std::string JsonText(const Json& json, bool indented = false);

template <class T>
concept JsonRecord = requires {
  T::JsonFieldNames;
};

namespace Detail {

template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;

// Raises a JsonError that names the member, unless `fits`.
void ExpectJson(bool fits, std::string_view member, std::string_view expected);

// Raises the JsonError that ParseJson would raise for the text, without building its value, or
// returns when there is none.
void CheckJsonSyntax(std::string_view text);

template <class Record, class Visitor>
void VisitJsonFields(Record& record, Visitor visit) {
  constexpr auto Count = std::tuple_size_v<decltype(record.JsonFields())>;
  static constexpr auto Names = SplitNameList<Count>(Record::JsonFieldNames);
  auto name = Names.begin();
  std::apply([&](auto&... field) { (visit(*name++, field), ...); }, record.JsonFields());
}

}  // namespace Detail

// Reads a boolean, number, enum (as its number), string, optional, vector, map with string keys,
// record or Json. A record's field keeps its value when its member is missing or null, and unknown
// members are ignored. A value of the wrong type raises a JsonError that names `member`.
template <class T>
void ReadJson(const Json& json, T& value, std::string_view member = {}) {
  using Detail::ExpectJson;
  if constexpr (std::same_as<T, Json>) {
    value = json;
  } else if constexpr (std::same_as<T, bool>) {
    ExpectJson(json.is_boolean(), member, "true or false");
    value = json.get<bool>();
  } else if constexpr (std::integral<T>) {
    const bool fits = json.is_number_unsigned()
                          ? std::in_range<T>(json.get<std::uint64_t>())
                          : json.is_number_integer() && std::in_range<T>(json.get<std::int64_t>());
    ExpectJson(fits, member, "a whole number in range");
    value = json.get<T>();
  } else if constexpr (std::floating_point<T>) {
    ExpectJson(json.is_number() && std::abs(json.get<double>()) <= std::numeric_limits<T>::max(),
               member, "a number in range");
    value = json.get<T>();
  } else if constexpr (std::is_enum_v<T>) {
    auto number = Raw(value);
    ReadJson(json, number, member);
    value = static_cast<T>(number);
  } else if constexpr (std::same_as<T, std::string>) {
    ExpectJson(json.is_string(), member, "a string");
    value = json.get_ref<const std::string&>();
  } else if constexpr (Detail::Optional<T>) {
    value.reset();
    if (!json.is_null()) ReadJson(json, value.emplace(), member);
  } else if constexpr (JsonRecord<T>) {
    ExpectJson(json.is_object(), member, "an object");
    Detail::VisitJsonFields(value, [&](std::string_view name, auto& field) {
      const auto found = json.find(name);
      if (found != json.end() && !found->is_null()) ReadJson(*found, field, name);
    });
  } else if constexpr (requires { typename T::mapped_type; }) {
    ExpectJson(json.is_object(), member, "an object");
    value.clear();
    for (const auto& [key, item] : json.items()) ReadJson(item, value[key], member);
  } else {
    static_assert(
        requires { value.emplace_back(); }, "This type needs a TIDEWELL_JSON_RECORD.");
    ExpectJson(json.is_array(), member, "an array");
    value.clear();
    value.reserve(json.size());
    for (const Json& item : json) ReadJson(item, value.emplace_back(), member);
  }
}

// The reverse of ReadJson. A field that is none is left out.
template <class T>
Json WriteJson(const T& value) {
  if constexpr (std::is_scalar_v<T> || std::same_as<T, std::string> || std::same_as<T, Json>) {
    return Json(value);
  } else if constexpr (Detail::Optional<T>) {
    return value ? WriteJson(*value) : Json();
  } else if constexpr (JsonRecord<T>) {
    Json object = Json::object();
    Detail::VisitJsonFields(value, [&](std::string_view name, const auto& field) {
      if (Json member = WriteJson(field); !member.is_null()) object[name] = std::move(member);
    });
    return object;
  } else if constexpr (requires { typename T::mapped_type; }) {
    Json object = Json::object();
    for (const auto& [key, item] : value) object[key] = WriteJson(item);
    return object;
  } else {
    Json array = Json::array();
    for (const auto& item : value) array.push_back(WriteJson(item));
    return array;
  }
}

// Which fields of a record WriteJsonText writes.
enum class JsonFields {
  All,
  // Only those that hold other than what the record starts with, which ReadJson leaves as they
  // are: the text reads back the same.
  Changed,
};

namespace Detail {

template <class T>
concept JsonList = !std::same_as<T, std::string> && !std::same_as<T, Json> && !requires {
  typename T::mapped_type;
}
&&requires(const T& list) {
  list.begin();
  list.end();
};

// The places of a record's fields in the order of their names, which is the order of a Json
// object's members.
template <class Record>
const auto& JsonFieldOrder() {
  static const auto order = [] {
    constexpr std::size_t Count = std::tuple_size_v<decltype(std::declval<Record&>().JsonFields())>;
    static constexpr auto Names = SplitNameList<Count>(Record::JsonFieldNames);
    std::array<std::size_t, Count> places;
    for (std::size_t i = 0; i < Count; ++i) places[i] = i;
    std::ranges::sort(places, [](std::size_t a, std::size_t b) { return Names[a] < Names[b]; });
    return places;
  }();
  return order;
}

// Whether WriteJson leaves the field out, or JsonFields::Changed does since it is as it began.
template <class T>
bool IsLeftOut(const T& field, const T& initial, JsonFields fields) {
  if constexpr (Optional<T>) {
    if (!field) return true;
  } else if constexpr (std::same_as<T, Json>) {
    if (field.is_null()) return true;
  }
  if (fields == JsonFields::All) return false;
  if constexpr (JsonList<T>) {
    return field.empty() && initial.empty();
  } else if constexpr (requires { field == initial; }) {
    return field == initial;
  } else {
    return false;
  }
}

template <class T>
void AppendJsonText(std::string& text, const T& value, JsonFields fields) {
  if constexpr (JsonRecord<T>) {
    const T initial{};
    const auto values = value.JsonFields();
    const auto initials = initial.JsonFields();
    constexpr std::size_t Count = std::tuple_size_v<decltype(values)>;
    static constexpr auto Names = SplitNameList<Count>(T::JsonFieldNames);
    text += '{';
    bool isFirst = true;
    for (const std::size_t place : JsonFieldOrder<T>()) {
      [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto write = [&](const auto& field, const auto& start) {
          if (IsLeftOut(field, start, fields)) return;
          const std::size_t before = text.size();
          if (!isFirst) text += ',';
          text.append(1, '"').append(Names[place]).append("\":");
          const std::size_t member = text.size();
          AppendJsonText(text, field, fields);
          // A record whose fields are all as they began reads back the same without its member.
          if (fields == JsonFields::Changed && text.size() == member + 2 &&
              text.compare(member, 2, "{}") == 0 &&
              JsonRecord<std::remove_cvref_t<decltype(field)>>) {
            text.resize(before);
            return;
          }
          isFirst = false;
        };
        ((I == place ? write(std::get<I>(values), std::get<I>(initials)) : void()), ...);
      }
      (std::make_index_sequence<Count>());
    }
    text += '}';
  } else if constexpr (Optional<T>) {
    if (value) {
      AppendJsonText(text, *value, fields);
    } else {
      text += "null";
    }
  } else if constexpr (JsonList<T>) {
    text += '[';
    bool isFirst = true;
    for (const auto& item : value) {
      if (!isFirst) text += ',';
      isFirst = false;
      AppendJsonText(text, item, fields);
    }
    text += ']';
  } else {
    text += JsonText(WriteJson(value));
  }
}

}  // namespace Detail

// ToJsonText for large values: written piece by piece rather than from one Json value, it takes
// little memory beyond the text. With JsonFields::All the text is the same as ToJsonText's.
template <class T>
std::string WriteJsonText(const T& value, JsonFields fields = JsonFields::All) {
  std::string text;
  Detail::AppendJsonText(text, value, fields);
  return text;
}

template <class T>
T FromJsonText(std::string_view text) {
  T value{};
  ReadJson(ParseJson(text), value);
  return value;
}

template <class T>
std::string ToJsonText(const T& value, bool indented = false) {
  return JsonText(WriteJson(value), indented);
}

}  // namespace Base
