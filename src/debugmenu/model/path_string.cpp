#include "debugmenu/model/path_string.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/base/unicode.h"

namespace Vell::Debugging::Menu {

PathString::PathString(std::string_view text) : _value(Base::Trim(text)) {
  EnsurePathFormat(_value);
}

void PathString::SetStringValue(std::string_view text) {
  if (text == _value) return;
  _value = Base::Trim(text);
  EnsurePathFormat(_value);
  _components.reset();
}

const std::vector<std::string>& PathString::Components() const {
  if (!_components) {
    _components.emplace();
    for (const std::string_view piece : Base::Split(_value, PathSeparatorChar)) {
      if (!piece.empty()) _components->emplace_back(piece);
    }
  }
  return *_components;
}

PathString::PartialComparisonResult PathString::PartialCompare(const PathString& other) const {
  using enum PartialComparisonResult;
  if (*this == other) return Identical;
  const std::vector<std::string>& ours = Components();
  const std::vector<std::string>& theirs = other.Components();
  if (ours.empty() || theirs.empty()) return Empty;
  if (ours.size() < theirs.size()) return Larger;

  const auto difference = std::ranges::mismatch(theirs, ours).in1;
  if (difference == theirs.end()) return Full;
  return difference == theirs.begin() ? None : Partial;
}

// In place, so that a path which is set again and again keeps its buffer.
void PathString::EnsurePathFormat(std::string& text) {
  std::ranges::replace(text, '\\', PathSeparatorChar);
  if (!text.starts_with(PathSeparatorChar)) text.insert(0, PathSeparator);

  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool isPair = text[i] == PathSeparatorChar && text[i + 1] == PathSeparatorChar;
    text[length++] = text[i];
    if (isPair) ++i;
  }
  if (length > 1 && text[length - 1] == PathSeparatorChar) --length;
  text.resize(length);
}

}  // namespace Vell::Debugging::Menu
