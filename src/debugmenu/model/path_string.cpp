#include "debugmenu/model/path_string.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/base/unicode.h"

namespace Vell::Debugging::Menu {

PathString::PathString(std::string_view text) : _text(Share(text)) {}

const PathString::Text* PathString::Text::Make(std::string_view value) {
  void* memory = ::operator new(sizeof(Text) + value.size());
  const Text* text = new (memory) Text(static_cast<std::uint32_t>(value.size()));
  std::memcpy(static_cast<char*>(memory) + sizeof(Text), value.data(), value.size());
  return text;
}

void PathString::Text::Release(const Text* text) {
  if (text->_references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  text->~Text();
  ::operator delete(const_cast<Text*>(text));
}

const PathString::Text* PathString::Share(std::string_view text) {
  // The root is the default of every path, and all of them share one, which is never let go.
  static const Text* const root = Text::Make(RootPath);
  // Reused, so that making a path allocates only its text.
  thread_local std::string value;
  value.assign(text);
  Normalize(value);
  return value == RootPath ? Text::Retain(root) : Text::Make(value);
}

void PathString::SetStringValue(std::string_view text) {
  if (text != StringValue()) Text::Release(std::exchange(_text, Share(text)));
}

const std::vector<std::string_view>& PathString::Components() const {
  if (!_text->Components) {
    std::vector<std::string_view> components;
    ForEachComponent([&](std::string_view piece) { components.push_back(piece); });
    _text->Components =
        std::make_unique<const std::vector<std::string_view>>(std::move(components));
  }
  return *_text->Components;
}

PathString::PartialComparisonResult PathString::PartialCompare(const PathString& other) const {
  using enum PartialComparisonResult;
  if (*this == other) return Identical;
  const std::vector<std::string_view>& ours = Components();
  const std::vector<std::string_view>& theirs = other.Components();
  if (ours.empty() || theirs.empty()) return Empty;
  if (ours.size() < theirs.size()) return Larger;

  const auto difference = std::ranges::mismatch(theirs, ours).in1;
  if (difference == theirs.end()) return Full;
  return difference == theirs.begin() ? None : Partial;
}

// In place, so that a text which is normalised again and again keeps its buffer.
void PathString::Normalize(std::string& text) {
  const std::string_view trimmed = Base::Trim(text);
  text.erase(0, trimmed.data() - text.data()).resize(trimmed.size());
  std::ranges::replace(text, '\\', PathSeparatorChar);
  if (!text.starts_with(PathSeparatorChar)) text.insert(text.begin(), PathSeparatorChar);

  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool isPair = text[i] == PathSeparatorChar && text[i + 1] == PathSeparatorChar;
    text[length++] = text[i];
    if (isPair) ++i;
  }
  text.resize(length);
  if (text.size() == 1 || text.back() != PathSeparatorChar) return;
  text.pop_back();
  // The blanks that were before that separator now end the text, and go as blanks around a path
  // do; a separator that was before them goes too, and so on. Only blanks uncover one: the pass
  // leaves the separator of "a///", which stays.
  for (std::size_t kept = Base::Trim(text).size(); kept < text.size();
       kept = Base::Trim(text).size()) {
    text.resize(kept);
    if (text.size() == 1 || text.back() != PathSeparatorChar) return;
    text.pop_back();
  }
}

}  // namespace Vell::Debugging::Menu
