#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/keyed_hash.h"

namespace Base {

// The text with every occurrence of `from` replaced, in one pass. An empty `from` matches nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// What an error may quote of a text from outside, which can be of any length: the text, or when it
// has more than `most` characters (UTF-8 sequences) its first `most` and then "...".
inline constexpr std::size_t ExcerptLength = 200;
std::string Excerpt(std::string_view text, std::size_t most = ExcerptLength);

// The pieces between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

template <class Range>
std::string Join(const Range& pieces, std::string_view separator) {
  std::string joined;
  std::string_view before;
  for (const auto& piece : pieces) {
    joined.append(before).append(piece);
    before = separator;
  }
  return joined;
}

// Hashes keys with Base::KeyedHash, which text from outside cannot make collide, and lets a map
// with std::string keys be searched with a view.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return KeyedHash(text); }
};

template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

}  // namespace Base
