#pragma once

#include <algorithm>
#include <compare>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vell::Debugging::Menu {

// A path of the debug menu, such as "/Cheats/Gold". Paths are equal, and ordered, by their text.
// Copies share one text and its components, so that a path which the registry, its entries and its
// tree all hold is kept once. Main thread only.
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

  // Makes the text what a path made from it would hold, in place.
  static void Normalize(std::string& text);

  // Never empty, and begins with a separator.
  const std::string& StringValue() const { return _text->Value; }
  const std::string& ToString() const { return _text->Value; }
  operator std::string_view() const { return _text->Value; }

  // Normalises the text, unless it is the present one.
  void SetStringValue(std::string_view text);

  // The pieces between the separators that are not empty. They are views of the path's text, and
  // are kept with it once asked for.
  const std::vector<std::string_view>& Components() const;

  // Calls `visit` with each of them, keeping nothing.
  template <class Visit>
  void ForEachComponent(Visit visit) const {
    const std::string_view text = StringValue();
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find(PathSeparatorChar, start), text.size());
      if (end > start) visit(text.substr(start, end - start));
      start = end + 1;
    }
  }

  PartialComparisonResult PartialCompare(const PathString& other) const;

  friend bool operator==(const PathString& a, const PathString& b) {
    return a._text == b._text || a.StringValue() == b.StringValue();
  }
  friend bool operator==(const PathString& a, std::string_view b) { return a.StringValue() == b; }
  friend std::strong_ordering operator<=>(const PathString& a, const PathString& b) {
    return a.StringValue() <=> b.StringValue();
  }

  // Lets a container of paths be searched with a text that is already normalised.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };

 private:
  struct Text {
    std::string Value;
    mutable std::unique_ptr<const std::vector<std::string_view>> Components;
  };

  static constexpr char PathSeparatorChar = PathSeparator.front();

  static std::shared_ptr<const Text> Share(std::string_view text);

  std::shared_ptr<const Text> _text;
};

}  // namespace Vell::Debugging::Menu

template <>
struct std::hash<Vell::Debugging::Menu::PathString> : Vell::Debugging::Menu::PathString::Hash {};
