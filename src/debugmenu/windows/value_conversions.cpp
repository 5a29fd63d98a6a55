/*
 * Turns option values held in std::any into a float, a bool or text, and parses typed text
 * strictly. The float and bool conversions go through Convert, which casts a held number directly
 * and hands only text to a parser. Parsers report failure as an empty optional and Convert turns
 * that into an exception, so an empty result from Convert means that the input itself was empty.
 */
#include "debugmenu/windows/value_conversions.h"

#include <charconv>
#include <type_traits>
#include <typeinfo>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/number_format.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

template <class T>
std::optional<T> TryParse(std::string_view text) {
  // std::from_chars accepts no leading plus, so "+5" is cut to "5" first.
  if (text.starts_with('+')) text.remove_prefix(1);
  T value{};
  const char* end = text.data() + text.size();
  const auto [rest, error] = [&] {
    if constexpr (std::is_floating_point_v<T>) {
      return Base::ReadNumber(text, value);
    } else {
      return std::from_chars(text.data(), end, value);
    }
  }();
  // Reaching the end of the text is required because parsing "12abc" succeeds but stops after 12.
  return error == std::errc() && rest == end ? std::optional(value) : std::nullopt;
}

template <class... Types, class Visitor>
bool TryVisit(const std::any& value, Visitor visit) {
  // The fold stops at the first type that matches exactly. The added true counts the visit as
  // done, whatever the visitor returns.
  return ((value.type() == typeid(Types) && (visit(std::any_cast<Types>(value)), true)) || ...);
}

// Returns whether the value is a number or a bool, which the visitor then has had.
template <class Visitor>
bool TryVisitNumber(const std::any& value, Visitor visit) {
  return TryVisit<bool, signed char, unsigned char, short, unsigned short, int, unsigned, long,
                  unsigned long, long long, unsigned long long, float, double>(value, visit);
}

// For a bool target the cast makes 0 false and any other number true, so 2 gives true.
template <class T, class Parser>
std::optional<T> Convert(const std::any& value, Parser tryParse) {
  std::optional<T> result;
  if (!value.has_value() ||
      TryVisitNumber(value, [&](auto number) { result = static_cast<T>(number); })) {
    return result;
  }
  const auto& text = std::any_cast<const std::string&>(value);
  result = tryParse(Base::Trim(text));
  if (!result) throw Base::FormatError("\"" + text + "\" is not a value of the entry's type.");
  return result;
}

std::optional<bool> TryParseBool(std::string_view text) {
  if (Base::EqualsIgnoreCase(text, "True")) return true;
  if (Base::EqualsIgnoreCase(text, "False")) return false;
  return std::nullopt;
}

}  // namespace

std::optional<int> TryParseInt(std::string_view text) { return TryParse<int>(text); }

std::optional<float> TryParseFloat(std::string_view text) { return TryParse<float>(text); }

std::optional<float> ToFloat(const std::any& value) { return Convert<float>(value, TryParseFloat); }

std::optional<bool> ToBool(const std::any& value) { return Convert<bool>(value, TryParseBool); }

std::string ToText(const std::any& value) {
  std::string text;
  const auto append = [&](const auto& typed) {
    Base::AppendValue(text, typed, {}, Base::Culture::Invariant());
  };
  const bool isKnown = !value.has_value() || TryVisitNumber(value, append) ||
                       TryVisit<std::string, char>(value, append);
  return isKnown ? text : Base::FullTypeName(value.type());
}

}  // namespace Vell::Debugging::Menu::ImGui
