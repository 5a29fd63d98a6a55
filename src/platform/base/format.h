#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/base/culture.h"
#include "platform/base/enum_names.h"
#include "platform/base/number_format.h"
#include "platform/base/type_name.h"
#include "platform/base/unicode.h"

// Composite formatting: "{0} is {1,6:0.00}" stands for argument 0, and argument 1 in the number
// format 0.00, right-aligned in six characters. A negative width aligns left, and doubled braces
// stand for single ones.
namespace Base {

// Appends any value's text. None is empty; a class writes itself through ToString() or what(), and
// without either it is the name of its type.
template <class T>
void AppendValue(std::string& out, const T& value, std::string_view format = {},
                 const Culture& culture = Culture::Current()) {
  if constexpr (std::same_as<T, bool>) {
    out += value ? "True" : "False";
  } else if constexpr (std::same_as<T, char>) {
    out += value;
  } else if constexpr (std::same_as<T, char16_t> || std::same_as<T, char32_t>) {
    AppendUtf8(out, char32_t{value});
  } else if constexpr (std::integral<T>) {
    const auto bits = static_cast<std::uint64_t>(value);
    const bool isNegative = std::is_signed_v<T> && static_cast<std::int64_t>(bits) < 0;
    AppendInteger(out, isNegative, isNegative ? -bits : bits, sizeof(T) * 8, format, culture);
  } else if constexpr (std::floating_point<T>) {
    AppendNumber(out, value, format, culture);
  } else if constexpr (std::is_enum_v<T>) {
    AppendEnumName(out, value);
  } else if constexpr (std::is_null_pointer_v<T> || std::same_as<T, std::nullopt_t>) {
    return;
  } else if constexpr (std::same_as<T, const char*> || std::same_as<T, char*>) {
    if (value) out += value;
  } else if constexpr (std::convertible_to<const T&, std::string_view>) {
    out += std::string_view(value);
  } else if constexpr (std::convertible_to<const T&, std::u16string_view>) {
    AppendUtf8(out, std::u16string_view(value));
  } else if constexpr (requires { value.ToString(); }) {
    AppendValue(out, value.ToString());
  } else if constexpr (requires { value.what(); }) {
    out += value.what();
  } else if constexpr (std::convertible_to<const T&, std::string>) {
    out += std::string(value);
  } else if constexpr (requires { static_cast<bool>(value), *value; }) {
    if (value) AppendValue(out, *value, format, culture);
  } else {
    out += FullTypeName(typeid(value));
  }
}

template <class T>
std::string ToText(const T& value, std::string_view format = {},
                   const Culture& culture = Culture::Current()) {
  std::string text;
  AppendValue(text, value, format, culture);
  return text;
}

// A typed reference to one argument, for passing arguments on without a template and without
// allocation. Valid as long as the argument is.
class FormatArg {
 public:
  template <class T>
  requires(!std::same_as<T, FormatArg>) explicit FormatArg(const T& value)
      : _value(&value), _type(&typeid(T)), _append(&Append<T>) {}

  const std::type_info& Type() const { return *_type; }

  // The argument, or null when its type is not exactly T.
  template <class T>
  const T* As() const {
    return *_type == typeid(T) ? static_cast<const T*>(_value) : nullptr;
  }

  void AppendTo(std::string& out, std::string_view format = {},
                const Culture& culture = Culture::Current()) const {
    _append(out, _value, format, culture);
  }

 private:
  template <class T>
  static void Append(std::string& out, const void* value, std::string_view format,
                     const Culture& culture) {
    AppendValue(out, *static_cast<const T*>(value), format, culture);
  }

  const void* _value;
  const std::type_info* _type;
  void (*_append)(std::string&, const void*, std::string_view, const Culture&);
};

using FormatArgs = std::span<const FormatArg>;

// Raises a FormatError for a stray brace, a malformed item or an index without an argument.
void AppendFormat(std::string& out, std::string_view format, FormatArgs args,
                  const Culture& culture = Culture::Current());

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  std::string text;
  AppendFormat(text, format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
  return text;
}

}  // namespace Base
