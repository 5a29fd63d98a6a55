#pragma once

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vell::Debugging::Menu {

// A path of the debug menu, such as "/Cheats/Gold". Paths are equal, and ordered, by their text.
// Copies share one text and its components, so that a path which the registry, its entries and its
// tree all hold is kept once, in one allocation. Main thread only.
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

  // Any text makes a path. It is trimmed, begins with a separator and loses one at its end, with
  // the blanks that this leaves at the end (and a separator before them, and so on); a backslash
  // is a separator, and each pair of separators becomes one, in a single pass. So "a///" makes
  // "/a/", and "/a//b" is another path than "/a/b", on the same node of the menu's tree.
  PathString(std::string_view text = RootPath);
  PathString(const std::string& text) : PathString(std::string_view(text)) {}
  PathString(const char* text) : PathString(std::string_view(text ? text : "")) {}

  PathString(const PathString& other) noexcept : _text(Text::Retain(other._text)) {}
  PathString& operator=(const PathString& other) noexcept {
    Text::Release(std::exchange(_text, Text::Retain(other._text)));
    return *this;
  }
  ~PathString() { Text::Release(_text); }

  // Makes the text what a path made from it would hold, in place.
  static void Normalize(std::string& text);

  // Never empty, and begins with a separator.
  std::string_view StringValue() const { return _text->Value(); }
  std::string ToString() const { return std::string(_text->Value()); }
  operator std::string_view() const { return _text->Value(); }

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
  // Its characters follow it in the same allocation.
  class Text {
   public:
    static const Text* Make(std::string_view value);
    static const Text* Retain(const Text* text) {
      text->_references.fetch_add(1, std::memory_order_relaxed);
      return text;
    }
    static void Release(const Text* text);

    std::string_view Value() const { return {reinterpret_cast<const char*>(this + 1), _size}; }

    mutable std::unique_ptr<const std::vector<std::string_view>> Components;

   private:
    explicit Text(std::uint32_t size) : _size(size) {}

    mutable std::atomic<std::uint32_t> _references = 1;
    std::uint32_t _size;
  };

  static constexpr char PathSeparatorChar = PathSeparator.front();

  static const Text* Share(std::string_view text);

  const Text* _text;
};

}  // namespace Vell::Debugging::Menu

template <>
struct std::hash<Vell::Debugging::Menu::PathString> : Vell::Debugging::Menu::PathString::Hash {};
