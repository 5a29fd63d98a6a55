#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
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

// Copies the bytes to the start of a zeroed storage whose size is a whole number of words, and
// leaves the rest zero. It writes whole words, so that a read of the words that follows at once
// takes them straight from the writes. Returns whether all the bytes were ASCII.
inline bool CopyToWords(std::string_view bytes, std::span<char> words) {
  std::uint64_t all = 0;
  std::size_t done = 0;
  for (; done + BlockSize <= bytes.size(); done += BlockSize) {
    const std::uint64_t word = LoadWord(bytes.data() + done);
    all |= word;
    std::memcpy(words.data() + done, &word, BlockSize);
  }
  const std::size_t rest = bytes.size() - done;
  if (rest == 0) return (all & HighBits) == 0;
  // The last few bytes, by loads that stay inside the text and may overlap.
  const auto load = [&](std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    std::memcpy(&value, bytes.data() + at, size);
    return value;
  };
  std::uint64_t last;
  if (done > 0) {
    last = load(bytes.size() - BlockSize, BlockSize) >> 8 * (BlockSize - rest);
  } else if (rest >= 4) {
    last = load(0, 4) | load(rest - 4, 4) << 8 * (rest - 4);
  } else if (rest >= 2) {
    last = load(0, 2) | load(rest - 2, 2) << 8 * (rest - 2);
  } else {
    last = load(0, 1);
  }
  std::memcpy(words.data() + done, &last, BlockSize);
  return ((all | last) & HighBits) == 0;
}

constexpr bool IsDigit(char32_t character) { return character >= '0' && character <= '9'; }

// 0 to 15, or -1 for a character that is not a hexadecimal digit.
constexpr int HexDigitValue(char32_t character) {
  if (IsDigit(character)) return static_cast<int>(character - '0');
  const char32_t lower = character | 0x20;
  return lower >= 'a' && lower <= 'f' ? static_cast<int>(lower - 'a') + 10 : -1;
}

}  // namespace Vell::Text::Ascii
