#pragma once

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vell::Debugging::Menu {

// A path of the debug menu, such as "/Cheats/Gold". Paths are equal, and ordered, by their text.
// Main thread only.
class PathString {
 public:
  static constexpr std::string_view PathSeparator = "/";
  static constexpr std::string_view RootPath = "/";

  // How one path relates to another. Callers rely on the order.
  enum class PartialComparisonResult {
    Empty,      // One of the two is the root.
    None,       // They differ in their first component.
    Larger,     // The other has more components.
    Partial,    // They begin alike, and then part.
    Full,       // This one has all the components of the other.
    Identical,  // The texts are equal.
  };

  // Any text makes a path. It is trimmed, begins with a separator and loses one at its end; a
  // backslash is a separator, and each pair of separators becomes one, in a single pass.
  PathString(std::string_view text = RootPath);
  PathString(const std::string& text) : PathString(std::string_view(text)) {}
  PathString(const char* text) : PathString(std::string_view(text ? text : "")) {}

  // Never empty, and begins with a separator.
  const std::string& StringValue() const { return _value; }
  const std::string& ToString() const { return _value; }
  operator std::string_view() const { return _value; }

  // Normalises the text, unless it is the present one.
  void SetStringValue(std::string_view text);

  // The pieces between the separators that are not empty.
  const std::vector<std::string>& Components() const;

  PartialComparisonResult PartialCompare(const PathString& other) const;

  friend bool operator==(const PathString& a, const PathString& b) { return a._value == b._value; }
  friend std::strong_ordering operator<=>(const PathString& a, const PathString& b) {
    return a._value <=> b._value;
  }

 private:
  static constexpr char PathSeparatorChar = PathSeparator.front();

  static void EnsurePathFormat(std::string& text);

  std::string _value;
  mutable std::optional<std::vector<std::string>> _components;
};

}  // namespace Vell::Debugging::Menu

template <>
struct std::hash<Vell::Debugging::Menu::PathString> {
  std::size_t operator()(const Vell::Debugging::Menu::PathString& path) const {
    return std::hash<std::string>()(path.StringValue());
  }
};
