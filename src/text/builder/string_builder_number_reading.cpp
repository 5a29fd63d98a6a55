/*
 * Reads numbers straight out of a range of the builder's text. Each read first guesses from the
 * range what '.' and ',' mean, then walks the units once. The integer reads share one lenient
 * 64-bit loop and narrow its result, while doubles and decimals share a stricter loop that hands
 * each digit to a callback and reports the sign at the end.
 */
#include <stdexcept>

#include "platform/base/unicode.h"
#include "text/builder/string_builder.h"
#include "text/strings/ascii.h"

namespace Vell::Text {
namespace {

struct Separators {
  char16_t Ignored = u'\0';
  char16_t Decimal = u'\0';
};

// Weighs the whole range, even beyond where a read will stop: in "1.5, 2" the comma becomes the
// mark, so the integer read is 15.
Separators GuessSeparators(std::u16string_view text) {
  const std::size_t lastAt = text.find_last_of(u".,");
  if (lastAt == text.npos) return {.Decimal = u'.'};
  const char16_t last = text[lastAt];
  const char16_t other = last == u'.' ? u',' : u'.';
  if (text.find(other) != text.npos) return {.Ignored = other, .Decimal = last};
  // With one kind only, "1,234" has a decimal mark and reads as the integer 1, but "1,234,567" has
  // groups and reads as 1234567.
  return text.find(last) == lastAt ? Separators{.Decimal = last} : Separators{.Ignored = last};
}

std::int64_t ReadInteger(std::u16string_view text, int radix) {
  const Separators separators = GuessSeparators(text);
  // Unsigned, so that overflow and the final negation wrap instead of being undefined.
  std::uint64_t value = 0;
  bool isNegative = false;
  for (const char16_t unit : text) {
    if (unit == separators.Ignored) continue;
    if (unit == separators.Decimal) break;
    if (const int digit = Ascii::HexDigitValue(unit); digit >= 0 && digit < radix) {
      value = value * radix + digit;
    } else if (unit == u'-' || Base::IsWhiteSpace(unit)) {
      // A minus counts even after digits, so "12-3" gives -123, but a second one ends the number.
      if (isNegative) break;
      isNegative = unit == u'-';
    }
  }
  return static_cast<std::int64_t>(isNegative ? -value : value);
}

// Calls take(digit, isDecimal) for each digit until it returns false. Returns whether the number is
// negative.
template <class Take>
bool ReadDigits(std::u16string_view text, Take take) {
  const Separators separators = GuessSeparators(text);
  bool isNegative = false;
  bool hasMark = false;
  bool hasDecimals = false;
  for (const char16_t unit : text) {
    if (unit == separators.Ignored) continue;
    if (Ascii::IsDigit(unit)) {
      // Set only by a digit after the mark. A trailing minus therefore still negates "15-", but
      // ends "1.5-", which stays positive.
      hasDecimals = hasMark;
      if (!take(unit - u'0', hasMark)) break;
    } else if (unit == separators.Decimal && !hasMark) {
      hasMark = true;
    } else if (unit == u'-' && !isNegative && !hasDecimals) {
      isNegative = true;
    } else if (isNegative || !Base::IsWhiteSpace(unit)) {
      break;
    }
  }
  return isNegative;
}

}  // namespace

std::int64_t StringBuilder::ToInt64(int startIndex, int length) const {
  return ReadInteger(Clip(startIndex, length), 10);
}

std::int64_t StringBuilder::ToInt64Base16(int startIndex, int length) const {
  return ReadInteger(Clip(startIndex, length), 16);
}

std::int32_t StringBuilder::ToInt32(int startIndex, int length) const {
  // Keeps the low 32 bits: 4294967297 becomes 1.
  return static_cast<std::int32_t>(ToInt64(startIndex, length));
}

std::uint32_t StringBuilder::ToUInt32(int startIndex, int length) const {
  return static_cast<std::uint32_t>(ToInt64(startIndex, length));
}

std::int16_t StringBuilder::ToShort(int startIndex, int length) const {
  return static_cast<std::int16_t>(ToInt64(startIndex, length));
}

std::uint16_t StringBuilder::ToUShort(int startIndex, int length) const {
  return static_cast<std::uint16_t>(ToInt64(startIndex, length));
}

double StringBuilder::ToDouble(int startIndex, int length) const {
  double sum = 0;
  double scale = 1;
  const bool isNegative = ReadDigits(Clip(startIndex, length), [&](int digit, bool isDecimal) {
    // All digits form one whole number, and the scale shrinks per decimal: "-12.5" gives 125 and
    // 0.1, hence -12.5.
    sum = sum * 10 + digit;
    if (isDecimal) scale *= 0.1;
    return true;
  });
  return (isNegative ? -scale : scale) * sum;
}

float StringBuilder::ToFloat(int startIndex, int length) const {
  return static_cast<float>(ToDouble(startIndex, length));
}

Base::Decimal StringBuilder::ToDecimal(int startIndex, int length) const {
  Base::Decimal value;
  const bool isNegative = ReadDigits(Clip(startIndex, length), [&](int digit, bool isDecimal) {
    const auto longer = value.WithDigit(digit, isDecimal);
    if (!longer && !isDecimal) throw std::overflow_error("The number is too large for a decimal.");
    // A decimal digit without room leaves the value as it was, and returning false ends the
    // reading.
    value = longer.value_or(value);
    return longer.has_value();
  });
  // The sign waits until here because a minus may follow digits.
  return isNegative ? -value : value;
}

void StringBuilder::GetCluesAboutNumberSeparator(int startIndex, int length,
                                                 char16_t& separatorToIgnore,
                                                 char16_t& separatorForDecimal) const {
  // Subtracting cannot overflow once the start is known not to be negative, whereas start plus
  // length could. An empty range at the very end passes, and reports '.' as the mark.
  if (startIndex < 0 || length < 0 || length > _bufferPos - startIndex) {
    throw std::out_of_range("The range is outside the text.");
  }
  const Separators separators = GuessSeparators(Clip(startIndex, length));
  separatorToIgnore = separators.Ignored;
  separatorForDecimal = separators.Decimal;
}

}  // namespace Vell::Text
