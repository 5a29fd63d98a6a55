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
#include "text/strings/ascii.h"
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

  // Whether the bytes before the zero fill are the same, for two values that differ as a whole.
  static bool HaveSameText(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b);

  static int GetLengthUtf16(std::string_view utf8);

  // Writes as much as fits of `length` units from `startIndex` into a zeroed storage of whole
  // words. Raises std::invalid_argument when there is text and `startIndex` is outside it.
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

  // The standard containers' hash of a value: not the value of GetHashCode, which is fixed, but
  // several times quicker, because it takes two words in each multiplication. It fits in 32 bits,
  // because a smaller number divides quicker into a bucket's index.
  static constexpr std::uint32_t GetContainerHash(std::span<const std::uint64_t> words) {
    constexpr std::uint64_t First = 0x9E3779B97F4A7C15;
    constexpr std::uint64_t Second = 0xD6E8FEB86659FD93;
    std::uint64_t state = words.size();
    for (std::size_t i = 0; i < words.size(); i += 2) {
      const std::uint64_t next = i + 1 < words.size() ? words[i + 1] : 0;
      state = FoldedProduct(state ^ words[i] ^ First, next ^ Second);
    }
    const std::uint64_t hash = FoldedProduct(state ^ First, Second);
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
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
  // Out of line, so that the copy it guards stays small enough to be inlined.
  [[noreturn]] static void ThrowStartOutside();

  // The high and the low half of the full product, mixed.
  static constexpr std::uint64_t FoldedProduct(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  }

  static int LengthFromValue(std::uint64_t word) {
    return static_cast<int>(std::bit_width(word) + 7) / 8;
  }
};

inline void SmallStringCommon::CopyFrom(std::span<char> storage, TextView chars, int startIndex,
                                        int length, bool toUtf8) {
  if (chars.IsEmpty()) return;
  const std::ptrdiff_t available = static_cast<std::ptrdiff_t>(chars.Length()) - startIndex;
  if (startIndex < 0 || available <= 0) ThrowStartOutside();
  const std::size_t count = std::clamp<std::ptrdiff_t>(length, 0, available);
  if (toUtf8) {
    chars.EncodeTo(storage, startIndex, count);
  } else if (const auto bytes = chars.Latin1Bytes()) {
    // The most common case, ASCII, goes straight into the words.
    Ascii::CopyToWords(bytes->substr(startIndex, std::min(count, storage.size())), storage);
  } else {
    chars.CopyLowBytesTo(storage.first(std::min(count, storage.size())), startIndex);
  }
}

}  // namespace Vell::Text
