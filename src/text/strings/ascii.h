#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Tests and copies of ASCII text, a block of characters at a time. Most text is ASCII, and needs no
// decoding. The copies go through local arrays, which the compiler turns into vector instructions.
namespace Vell::Text::Ascii {

inline constexpr std::size_t BlockSize = 8;
inline constexpr std::uint64_t HighBits = 0x8080808080808080;

inline std::uint64_t LoadWord(const void* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline bool IsBlock(const char* bytes) { return (LoadWord(bytes) & HighBits) == 0; }

inline bool IsBlock(const char16_t* units) {
  return ((LoadWord(units) | LoadWord(units + 4)) & 0xFF80FF80FF80FF80) == 0;
}

inline bool IsBlockWithoutZero(const char* bytes) {
  const std::uint64_t word = LoadWord(bytes);
  return ((word | (word - 0x0101010101010101)) & HighBits) == 0;
}

inline void WidenBlock(const char* from, char16_t* to) {
  std::uint8_t bytes[BlockSize];
  char16_t units[BlockSize];
  std::memcpy(bytes, from, sizeof bytes);
  for (std::size_t i = 0; i < BlockSize; ++i) units[i] = bytes[i];
  std::memcpy(to, units, sizeof units);
}

inline void NarrowBlock(const char16_t* from, char* to) {
  char16_t units[BlockSize];
  std::uint8_t bytes[BlockSize];
  std::memcpy(units, from, sizeof units);
  for (std::size_t i = 0; i < BlockSize; ++i) bytes[i] = static_cast<std::uint8_t>(units[i]);
  std::memcpy(to, bytes, sizeof bytes);
}

inline bool IsAll(std::string_view text) {
  for (; text.size() >= BlockSize; text.remove_prefix(BlockSize)) {
    if (!IsBlock(text.data())) return false;
  }
  return std::ranges::all_of(text, [](std::uint8_t byte) { return byte < 0x80; });
}

constexpr bool IsDigit(char32_t character) { return character >= '0' && character <= '9'; }

// 0 to 15, or -1 for a character that is not a hexadecimal digit.
constexpr int HexDigitValue(char32_t character) {
  if (IsDigit(character)) return static_cast<int>(character - '0');
  const char32_t lower = character | 0x20;
  return lower >= 'a' && lower <= 'f' ? static_cast<int>(lower - 'a') + 10 : -1;
}

}  // namespace Vell::Text::Ascii
