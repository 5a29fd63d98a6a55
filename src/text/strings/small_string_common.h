#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <bit>
#include <cstdint>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/culture_text.h"
#include "text/strings/text_view.h"

namespace Vell::Text {

static_assert(std::endian::native == std::endian::little,
              "The lengths and hashes of value strings read a word's first byte as its lowest.");

using Base::StringComparison;

// The buffers that the temporary strings of one value-string type take turns in.
struct TempStringRing {
  static constexpr std::size_t Slots = 8;

  explicit TempStringRing(std::size_t maxLength) : Buffers(Slots * maxLength, u'\0') {}

  std::mutex Mutex;
  std::u16string Buffers;
  std::size_t LastSlot = 0;
};

// The algorithms that all value strings share. They take a value's whole storage, as words or as
// writable bytes, or the bytes of its text. Only ToString allocates. Safe from any thread.
class SmallStringCommon {
 public:
  // The collation rank of each character below 255: controls, punctuation, digits, then the letters
  // with each lower case just before its upper case.
  static const std::array<std::uint8_t, 255> kNonOrdinvalMap;

  // The number of bytes before the zero fill, given that no whole word of the text is zero.
  static int GetLengthBinarySearch(std::span<const std::uint64_t> words);

  static int GetLengthUtf16(std::string_view utf8);

  // Writes as much as fits of `length` units from `startIndex`, without clearing first. Raises
  // std::invalid_argument when there is text and `startIndex` is outside it.
  static void CopyFrom(std::span<char> storage, TextView chars, int startIndex, int length,
                       bool toUtf8);

  // These write both texts, without clearing first. When they do not fit, nothing is written and
  // std::overflow_error is raised, except that a single text is cut to fit as UTF-8.
  static void Concat(std::span<char> storage, TextView str0, TextView str1, bool isUtf8);
  static void Concat(std::span<char> storage, std::string_view str0, std::string_view str1);

  // Decodes the bytes as UTF-8 either way, and with `fromUtf8` stops at the first zero byte.
  static std::u16string ToString(std::string_view bytes, bool fromUtf8);

  // True for "1", and for any beginning of the word "true" in either case.
  static bool ToBoolean(std::string_view bytes);

  // Gathers the digits before the first '.' or ',', skips what else there is, and wraps.
  static std::int64_t ToInt64(std::string_view bytes);

  // Takes '.' or ',' as the decimal mark, and stops at anything that is not part of a number.
  static double ToDouble(std::string_view bytes);

  // The zero fill and the capacity enter the hash too.
  static constexpr int GetHashCode(std::span<const std::uint64_t> words) {
    if (words.empty()) return 0;
    std::uint64_t state = words[0];
    for (const std::uint64_t word : words.subspan(1)) {
      state = HashCombine(state, word, words.size_bytes());
    }
    return static_cast<int>(state ^ state >> 32);
  }

  static constexpr std::uint64_t HashCombine(std::uint64_t x, std::uint64_t y, std::uint64_t seed) {
    constexpr std::uint64_t Multiplier = 0xC6A4A7935BD1E995;
    constexpr std::uint64_t Salt = 0x2127599BF4325C37;
    const auto fold = [](std::uint64_t word) { return word ^ word >> 47; };
    const auto mix = [&](std::uint64_t word) { return fold(word * Multiplier) * Multiplier; };
    const std::uint64_t hash = ((seed * Multiplier ^ Salt) ^ mix(x)) * Multiplier;
    return fold(mix(hash ^ mix(y)));
  }

  // A cheap order: the first characters by their collation rank, and later ones by their code. A
  // character without a rank comes after all that have one. Negative, zero or positive.
  static int CompareNonOrdinal(std::string_view strA, std::string_view strB);
  static int CompareNonOrdinal(std::string_view strA, TextView strB, bool isUtf8);
  static int CompareNonOrdinalUtf8(std::string_view utf8, TextView strB);

  // Compares with a string, or with a one-byte value string of up to 64 bytes. An empty object
  // comes first, and any other raises std::invalid_argument.
  static int CompareTo(std::string_view bytes, const std::any& object, bool isUtf8);

  // Every kind that ignores case does so in the current culture.
  static int CompareChar(char16_t c1, char16_t c2, StringComparison comparison);

  static bool Equals(std::string_view bytes, TextView value, bool isUtf8);
  static bool Equals(std::string_view bytes, std::string_view value, StringComparison comparison);

  // The text in the ring's next buffer. Raises std::out_of_range when a buffer cannot hold it.
  static std::u16string_view ToTempString(std::string_view bytes, TempStringRing& tempStrings,
                                          bool fromUtf8);

  // The characters that the bytes of a value stand for. UTF-8 ends at its first zero byte.
  static TextView Characters(std::string_view bytes, bool isUtf8) {
    return isUtf8 ? TextView(bytes.substr(0, bytes.find('\0'))) : TextView::FromLatin1(bytes);
  }

 private:
  static int LengthFromValue(std::uint64_t word) {
    return static_cast<int>(std::bit_width(word) + 7) / 8;
  }
};

inline void SmallStringCommon::CopyFrom(std::span<char> storage, TextView chars, int startIndex,
                                        int length, bool toUtf8) {
  if (chars.IsEmpty()) return;
  const std::ptrdiff_t available = static_cast<std::ptrdiff_t>(chars.Length()) - startIndex;
  if (startIndex < 0 || available <= 0) {
    throw std::invalid_argument("The start index is outside the text.");
  }
  const std::size_t count = std::clamp<std::ptrdiff_t>(length, 0, available);
  if (toUtf8) {
    chars.EncodeTo(storage, startIndex, count);
  } else {
    chars.CopyLowBytesTo(storage.first(std::min(count, storage.size())), startIndex);
  }
}

}  // namespace Vell::Text
