#include "text/memory/json_strings.h"

#include <algorithm>
#include <optional>

#include "platform/base/unicode.h"
#include "text/strings/ascii.h"

namespace Vell::Text {
namespace {

constexpr std::size_t UnitEscapeLength = 6;  // Of \u0000.

char EscapedByte(char letter) {
  constexpr std::string_view Letters = "bfnrt";
  constexpr std::string_view Controls = "\b\f\n\r\t";
  const std::size_t index = Letters.find(letter);
  return index == Letters.npos ? letter : Controls[index];
}

// Takes a whole run of \u escapes, so that the halves of a surrogate pair meet.
std::u16string PopEscapedUnits(std::string_view& text) {
  std::u16string units;
  for (; text.size() >= UnitEscapeLength && text.starts_with("\\u");
       text.remove_prefix(UnitEscapeLength)) {
    char16_t unit = 0;
    for (const char digit : text.substr(2, 4)) {
      unit = unit << 4 | std::max(Ascii::HexDigitValue(digit), 0);
    }
    units += unit;
  }
  return units;
}

// Moves past the next such byte. False, and no move, when there is none.
bool SkipPast(std::string_view& text, char byte) {
  const std::size_t found = text.find(byte);
  if (found == text.npos) return false;
  text.remove_prefix(found + 1);
  return true;
}

// Takes a string of at least `minLength` bytes, and its closing quote, off the text.
std::optional<std::string> PopStringBody(std::string_view& text, std::size_t minLength) {
  for (std::size_t i = 0; i < text.size(); i += text[i] == '\\' ? 2 : 1) {
    if (text[i] != '"' || i < minLength) continue;
    const std::string_view body = text.substr(0, i);
    text.remove_prefix(i + 1);
    return UnescapeJson(body);
  }
  return std::nullopt;
}

}  // namespace

std::string UnescapeJson(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  while (!text.empty()) {
    if (text[0] != '\\') {
      bytes += text[0];
      text.remove_prefix(1);
    } else if (text.size() > 1 && text[1] != 'u') {
      bytes += EscapedByte(text[1]);
      text.remove_prefix(2);
    } else if (text.size() >= UnitEscapeLength) {
      Base::AppendUtf8(bytes, PopEscapedUnits(text));
    } else {
      break;
    }
  }
  return Base::ToValidUtf8(bytes);
}

bool ReadJsonStrings(std::string_view text,
                     const std::function<void(std::string key, std::string value)>& add) {
  if (!SkipPast(text, '{')) return false;
  while (SkipPast(text, '"')) {
    auto key = PopStringBody(text, 1);
    if (!key || !SkipPast(text, ':') || !SkipPast(text, '"')) return false;
    auto value = PopStringBody(text, 0);
    if (!value) return false;
    add(std::move(*key), std::move(*value));
    if (!SkipPast(text, ',')) break;
  }
  return SkipPast(text, '}');
}

}  // namespace Vell::Text
