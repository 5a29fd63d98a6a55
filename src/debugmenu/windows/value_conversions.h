#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

// Reads the values of options and fields, the same in every culture.
namespace Vell::Debugging::Menu::ImGui {

// Nothing unless all of the text is one number within the type's range.
std::optional<int> TryParseInt(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);

// Each takes a number of any type, a bool, or text, and gives nothing for an empty value. Text that
// does not parse raises a FormatError, and a value of another type std::bad_cast.
std::optional<float> ToFloat(const std::any& value);
std::optional<bool> ToBool(const std::any& value);

// Empty for an empty value, and the name of the type for one that has no text form.
std::string ToText(const std::any& value);

}  // namespace Vell::Debugging::Menu::ImGui
