/*
 * Decodes UTF-8, Latin-1 and UTF-16 with one loop, which takes the function that reads a character
 * as its template argument. That function must remove at least one byte each time, or the loop
 * would not end. GetString runs the loop twice, first to count the units and then to fill a string
 * of that size.
 */
#include "platform/base/encoding.h"

#include <unicode/utf16.h>

#include <cstdint>

#include "platform/base/unicode.h"

namespace Base {
namespace {

char32_t PopLatin1(std::string_view& bytes) {
  // The unsigned type keeps a byte such as 0xE9 from becoming negative; in Latin-1 it is the code
  // point itself.
  const std::uint8_t byte = bytes.front();
  bytes.remove_prefix(1);
  return byte;
}

char32_t PopUtf16(std::string_view& bytes) {
  const auto peekUnit = [&] {
    return static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
  };
  // A single byte at the end is half a unit, and counts as one ill-formed sequence.
  if (bytes.size() < 2) {
    bytes = {};
    return ReplacementCharacter;
  }
  const char16_t first = peekUnit();
  bytes.remove_prefix(2);
  if (!U16_IS_SURROGATE(first)) return first;
  // A surrogate without its partner uses up its own two bytes only. In D800 0041 the first unit
  // becomes U+FFFD and the A is still read.
  if (!U16_IS_LEAD(first) || bytes.size() < 2 || !U16_IS_TRAIL(peekUnit())) {
    return ReplacementCharacter;
  }
  const char16_t second = peekUnit();
  bytes.remove_prefix(2);
  return U16_GET_SUPPLEMENTARY(first, second);
}

template <char32_t (*Pop)(std::string_view&)>
class Decoder final : public Encoding {
 public:
  std::size_t GetChars(std::string_view bytes, std::span<char16_t> units) const override {
    std::size_t count = 0;
    const auto put = [&](char16_t unit) {
      // Counting goes on when the room is used up, which is how an empty span yields the length.
      if (count < units.size()) units[count] = unit;
      ++count;
    };
    while (!bytes.empty()) {
      const char32_t character = Pop(bytes);
      if (U_IS_BMP(character)) {
        put(character);
      } else {
        put(U16_LEAD(character));
        put(U16_TRAIL(character));
      }
    }
    return count;
  }
};

constexpr Decoder<PopCodePoint> Utf8Decoder;
constexpr Decoder<PopLatin1> Latin1Decoder;
constexpr Decoder<PopUtf16> Utf16Decoder;

}  // namespace

const Encoding& Encoding::Utf8() { return Utf8Decoder; }

const Encoding& Encoding::Latin1() { return Latin1Decoder; }

const Encoding& Encoding::Utf16() { return Utf16Decoder; }

std::u16string Encoding::GetString(std::string_view bytes) const {
  std::u16string text(GetCharCount(bytes), u'\0');
  GetChars(bytes, text);
  return text;
}

}  // namespace Base
