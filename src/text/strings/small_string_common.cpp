/*
 * Does the work behind the SmallString types on plain byte spans, so that the size and kind of a
 * value arrive only as arguments. A value is its text followed by zeros and stores no length,
 * which is searched for when needed. Comparisons and temporary strings first view the bytes as
 * characters, either decoded from UTF-8 or one per byte. The number conversions scan the bytes
 * directly and raise no error on malformed text.
 */
#include "text/strings/small_string_common.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/culture_text.h"
#include "platform/base/unicode.h"
#include "text/strings/small_string.h"
#include "text/strings/string_intern_utility.h"
#include "text/strings/unicode.h"

namespace Vell::Text {

// clang-format off
const std::array<std::uint8_t, 255> SmallStringCommon::kNonOrdinvalMap = {
      0,   1,   2,   3,   4,   5,   6,   7,   8,  65,  66,  67,  68,  69,   9,  10,
     11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,
     63,  70,  71,  72,  73,  74,  75,  60,  76,  77,  78, 103,  79,  61,  80,  81,
    124, 128, 130, 132, 134, 135, 136, 137, 138, 139,  82,  83, 104, 105, 106,  84,
     85, 141, 158, 160, 164, 168, 178, 180, 182, 184, 194, 196, 198, 200, 202, 206,
    221, 223, 225, 227, 230, 234, 244, 246, 248, 250, 254,  86,  87,  88,  89,  90,
     91, 140, 157, 159, 163, 167, 177, 179, 181, 183, 193, 195, 197, 199, 201, 205,
    220, 222, 224, 226, 229, 233, 243, 245, 247, 249, 253,  92,  93,  94,  95,  27,
     28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,
     44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,
     64,  96, 112, 113, 114, 115,  97, 116,  98, 117, 142, 108, 118,  62, 119,  99,
    120, 107, 131, 133, 100, 121, 122, 123, 101, 129, 207, 109, 125, 126, 127, 102,
    146, 144, 148, 152, 150, 154, 156, 162, 172, 170, 174, 176, 188, 186, 190, 192,
    166, 204, 211, 209, 213, 217, 215, 110, 219, 238, 236, 240, 242, 252, 232, 228,
    145, 143, 147, 151, 149, 153, 155, 161, 171, 169, 173, 175, 187, 185, 189, 191,
    165, 203, 210, 208, 212, 216, 214, 111, 218, 237, 235, 239, 241, 251, 231,
};
// clang-format on

namespace {

void CheckFits(std::size_t length, std::span<char> storage) {
  if (length > storage.size()) throw std::overflow_error("The text does not fit the value string.");
}

int Rank(char16_t unit) {
  const auto& ranks = SmallStringCommon::kNonOrdinvalMap;
  // The table has 255 entries, so unit 255 and those above it rank by their own value.
  return unit < ranks.size() ? ranks[unit] : unit;
}

int Compare(TextView a, TextView b) {
  // Only a difference in the very first character is judged by rank. Later ones go by code unit,
  // so "xB" comes before "xa", as 66 is less than 97. When one text is a prefix of the other, the
  // longer is greater.
  const auto [left, right] = std::ranges::mismatch(a, b);
  if (left == a.end() || right == b.end()) return static_cast<int>(a.Length() - b.Length());
  return left == a.begin() ? Rank(*left) - Rank(*right) : *left - *right;
}

}  // namespace

// Finds the last nonzero word by halving, which relies on there being no all-zero word inside the
// text. For 10 bytes in four words, it probes word 2 (zero), then word 1 (nonzero), and ends with
// middle at 1: 8 bytes plus the 2 in that word. Word 0 is not probed, since it is the answer when
// all later words are zero.
int SmallStringCommon::GetLengthBinarySearch(std::span<const std::uint64_t> words) {
  if (words.empty()) return 0;
  int low = 1;
  int high = static_cast<int>(words.size()) - 1;
  int middle = (low + high) / 2;
  for (; low <= high; middle = (low + high) / 2) {
    if (words[middle] == 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  // The loop leaves middle at low - 1, which is either word 0 or a word that was just seen to be
  // nonzero.
  if (words[middle] == 0 && middle > 0) throw std::logic_error("sohuld never go here??");
  return middle * 8 + LengthFromValue(words[middle]);
}

// Compares only up to each measured length, so values whose storage differs after the text still
// count as equal.
bool SmallStringCommon::HaveSameText(std::span<const std::uint64_t> a,
                                     std::span<const std::uint64_t> b) {
  const auto text = [](std::span<const std::uint64_t> words) {
    return std::string_view(reinterpret_cast<const char*>(words.data()),
                            static_cast<std::size_t>(GetLengthBinarySearch(words)));
  };
  return text(a) == text(b);
}

void SmallStringCommon::ThrowStartOutside() {
  throw std::invalid_argument("The start index is outside the text.");
}

int SmallStringCommon::GetLengthUtf16(std::string_view utf8) {
  return static_cast<int>(Unicode::UTtf8ToUtf16Length(utf8));
}

// Writes the text alone and does not clear what follows it. The storage must come in zeroed, or
// the length search would count old bytes as text.
void SmallStringCommon::Concat(std::span<char> storage, TextView str0, TextView str1, bool isUtf8) {
  const std::size_t length0 = str0.Length();
  const std::size_t length1 = str1.Length();
  if (isUtf8) {
    // Two texts are measured together before anything is written, so a pair that is too long
    // leaves the storage untouched. A single text skips this and has the whole storage as its
    // room.
    if (length0 > 0 && length1 > 0) CheckFits(str0.Utf8Length() + str1.Utf8Length(), storage);
    // str0 is encoded first, because the byte count it returns is the offset at which str1 begins.
    str1.EncodeTo(storage.subspan(str0.EncodeTo(storage, 0, length0)), 0, length1);
  } else {
    // Each UTF-16 unit becomes one byte here, so the lengths add up directly: 5 and 4 units need 9
    // bytes and do not fit a storage of 8.
    CheckFits(length0 + length1, storage);
    str0.CopyLowBytesTo(storage.first(length0));
    str1.CopyLowBytesTo(storage.subspan(length0, length1));
  }
}

void SmallStringCommon::Concat(std::span<char> storage, std::string_view str0,
                               std::string_view str1) {
  // Latin-1 maps each byte to the unit of the same value, so taking the low bytes again returns
  // the input unchanged.
  Concat(storage, TextView::FromLatin1(str0), TextView::FromLatin1(str1), false);
}

std::u16string SmallStringCommon::ToString(std::string_view bytes, bool fromUtf8) {
  return fromUtf8 ? Characters(bytes, true).ToString() : Base::ToUtf16(bytes);
}

bool SmallStringCommon::ToBoolean(std::string_view bytes) {
  if (bytes == "1") return true;
  constexpr std::string_view Word = "true";
  std::size_t matched = 0;
  for (const std::uint8_t byte : bytes) {
    const bool isWhole = matched == Word.size();
    // White space is skipped before the word and after it but not within it: " TRUE " is accepted
    // and "t rue" is not.
    if ((matched == 0 || isWhole) && Base::IsWhiteSpace(byte)) continue;
    // isWhole is tested first, so Word is not indexed past its last letter. Setting bit 0x20 folds
    // ASCII capitals, as 'T' (0x54) becomes 't' (0x74).
    if (isWhole || (byte | 0x20) != Word[matched++]) return false;
  }
  return matched > 0;
}

// Characters with no case below are skipped, so "a1b2" gives 12, while a point or comma ends the
// number and "1,234" gives 1.
std::int64_t SmallStringCommon::ToInt64(std::string_view bytes) {
  // Unsigned arithmetic makes a number that is too large wrap without undefined behaviour, and
  // lets the lowest value, -2^63, come through the negation intact.
  std::uint64_t value = 0;
  bool isNegative = false;
  for (const std::uint8_t byte : bytes) {
    if (Ascii::IsDigit(byte)) {
      value = value * 10 + (byte - '0');
    } else if (byte == '.' || byte == ',') {
      break;
    } else if (byte == '-' || Base::IsWhiteSpace(byte)) {
      // After a minus, white space or another minus ends the scan.
      if (isNegative) break;
      isNegative = byte == '-';
    }
  }
  return static_cast<std::int64_t>(isNegative ? -value : value);
}

double SmallStringCommon::ToDouble(std::string_view bytes) {
  double sum = 0;
  // Carries both the sign and the decimal places. "-2.5" collects 25 in sum while scale goes from
  // 1 to -1 to -0.1, and their product is -2.5.
  double scale = 1;
  bool hasPoint = false;
  bool isNegative = false;
  for (const std::uint8_t byte : bytes) {
    if (Ascii::IsDigit(byte)) {
      sum = sum * 10 + (byte - '0');
      if (hasPoint) scale *= 0.1;
    } else if ((byte == '.' || byte == ',') && !hasPoint) {
      // A second point or comma fails the test above and reaches the break, so "1.2.3" gives 1.2.
      hasPoint = true;
    } else if (byte == '-' && scale == 1) {
      scale = -1;
      isNegative = true;
    } else if (isNegative || !Base::IsWhiteSpace(byte)) {
      // Unlike ToInt64, this stops at a letter: "12px" gives 12, and "a1" gives 0.
      break;
    }
  }
  return scale * sum;
}

int SmallStringCommon::CompareNonOrdinal(std::string_view strA, std::string_view strB) {
  // Neither side is decoded, so two UTF-8 values are ordered by their bytes, with no check of the
  // encoding.
  return Compare(TextView::FromLatin1(strA), TextView::FromLatin1(strB));
}

int SmallStringCommon::CompareNonOrdinal(std::string_view strA, TextView strB, bool isUtf8) {
  return Compare(Characters(strA, isUtf8), strB);
}

int SmallStringCommon::CompareNonOrdinalUtf8(std::string_view utf8, TextView strB) {
  return CompareNonOrdinal(utf8, strB, true);
}

int SmallStringCommon::CompareTo(std::string_view bytes, const std::any& object, bool isUtf8) {
  // An empty object sorts before any value, even an empty text.
  if (!object.has_value()) return 1;
  if (const auto text = TextView::FromAny(object)) return CompareNonOrdinal(bytes, *text, isUtf8);
  const auto other =
      BytesIfOneOf<SmallString64, SmallString32, SmallString16, SmallString8>(object);
  if (!other) throw std::invalid_argument("invalid object type");
  return CompareNonOrdinal(bytes, *other);
}

int SmallStringCommon::CompareChar(char16_t c1, char16_t c2, StringComparison comparison) {
  using enum StringComparison;
  const bool ignoresCase = comparison == CurrentCultureIgnoreCase ||
                           comparison == InvariantCultureIgnoreCase ||
                           comparison == OrdinalIgnoreCase;
  // Case is folded only when both are letters. Otherwise the code units decide, even in a
  // comparison that ignores case.
  if (!ignoresCase || c1 == c2 || !Base::IsLetter(c1) || !Base::IsLetter(c2)) return c1 - c2;
  const Base::Culture& culture = Base::Culture::Current();
  return Base::ToLower(c1, culture) - Base::ToLower(c2, culture);
}

bool SmallStringCommon::Equals(std::string_view bytes, TextView value, bool isUtf8) {
  return Characters(bytes, isUtf8) == value;
}

bool SmallStringCommon::Equals(std::string_view bytes, std::string_view value,
                               StringComparison comparison) {
  // Unequal lengths give false. Each byte is taken as a character of its own, so a multi-byte
  // UTF-8 character is compared piece by piece.
  return std::ranges::equal(bytes, value, [&](std::uint8_t a, std::uint8_t b) {
    return CompareChar(a, b, comparison) == 0;
  });
}

std::u16string_view SmallStringCommon::ToTempString(std::string_view bytes,
                                                    TempStringRing& tempStrings, bool fromUtf8) {
  const TextView text = Characters(bytes, fromUtf8);
  const std::size_t maxLength = tempStrings.Buffers.size() / TempStringRing::Slots;

  // The copy is under the lock too. Otherwise a thread that was held up for a whole turn of the
  // ring would write over a string that has just been given to another.
  const std::lock_guard lock(tempStrings.Mutex);
  tempStrings.LastSlot = (tempStrings.LastSlot + 1) % TempStringRing::Slots;
  // With slots of 64 units, slot 2 covers units 128 to 191. The modulo above leads from the last
  // slot back to slot 0.
  const auto slot =
      std::span(tempStrings.Buffers).subspan(tempStrings.LastSlot * maxLength, maxLength);
  const std::u16string_view result =
      StringInternUtils::StringInternUtility::SetInternalStringLength(
          slot, static_cast<int>(text.Length()));
  // The size of the returned view bounds the copy, so it stays within what the caller will read.
  text.CopyTo(slot.first(result.size()));
  return result;
}

}  // namespace Vell::Text
