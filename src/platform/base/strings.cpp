/*
 * Scans UTF-8 text by bytes to replace, shorten or split it.
 */
#include "platform/base/strings.h"

namespace Base {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // Inserted text is never searched again, and matches do not overlap: "aaa" with "aa" replaced by
  // "b" gives "ba".
  for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos;) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::string Excerpt(std::string_view text, std::size_t most) {
  std::size_t end = 0;
  for (std::size_t characters = 0; end < text.size(); ++end) {
    // Each byte that does not continue a sequence begins a character.
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && characters++ == most) {
      // Cuts just before the first character too many: "abc" with most 2 gives "ab...".
      return std::string(text.substr(0, end)) + "...";
    }
  }
  return std::string(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1)) {
    pieces.push_back(text.substr(0, at));
  }
  // The rest is a piece even when empty, so "a," gives two pieces and an empty text one.
  pieces.push_back(text);
  return pieces;
}

}  // namespace Base
