/*
 * Writes numbers as text after a format and a culture, and reads them back from text with the C
 * locale. An integer in the shortest, D or X form is printed straight from its magnitude; other
 * finite numbers become DecimalDigits, which a Layout rounds, pads and groups. A format is first
 * tried as a letter with digits and, failing that, parsed as a pattern. Output is appended to the
 * caller's string, and a format that suits neither way raises a FormatError.
 */
#include "platform/base/number_format.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/base/errors.h"

namespace Base {
namespace {

// The decimal mark is '.' here, whatever the process's locale.
locale_t CLocale() {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

template <class T>
std::from_chars_result ReadFloatingPoint(std::string_view text, T& value,
                                         T (*read)(const char*, char**, locale_t)) {
  const std::size_t sign = text.starts_with('-') ? 1 : 0;
  const std::string_view rest = text.substr(sign);
  // The C functions would also take leading blanks, a '+' and hexadecimal digits.
  const auto isStart = [](char c) {
    return (c >= '0' && c <= '9') || c == '.' ||
           std::string_view("iInN").find(c) != std::string_view::npos;
  };
  if (rest.empty() || !isStart(rest.front())) return {text.data(), std::errc::invalid_argument};
  // For "0x1F" the number is the leading zero and the result points at the 'x'; "-0x1F" gives a
  // negative zero.
  if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    value = sign ? -T(0) : T(0);
    return {rest.data() + 1, std::errc()};
  }
  // The C functions need a terminating null, which a view need not have, so they read a copy, and
  // the end they report is carried back to the caller's text.
  const std::string terminated(text);
  char* end = nullptr;
  errno = 0;
  const T number = read(terminated.c_str(), &end, CLocale());
  const char* const stop = text.data() + (end - terminated.c_str());
  if (end == terminated.c_str()) return {text.data(), std::errc::invalid_argument};
  // A subnormal number is in range, though the C functions report it.
  if (errno == ERANGE && (number == 0 || std::isinf(number))) {
    return {stop, std::errc::result_out_of_range};
  }
  value = number;
  return {stop, std::errc()};
}

// A number in decimal: 0.DIGITS × 10^Point. Zero has no digits.
class DecimalDigits {
 public:
  DecimalDigits(bool isNegative, std::uint64_t magnitude) : IsNegative(isNegative) {
    Point = Count =
        static_cast<int>(std::to_chars(_digits, std::end(_digits), magnitude).ptr - _digits);
    DropTrailingZeros();
  }

  // Needs a finite value. 125.0 prints as "1.25e+02": the digits are 125 and the exponent 2, so
  // Point becomes 3, for 0.125 × 10^3. The '+' is skipped because from_chars does not take one.
  template <class Float>
  explicit DecimalDigits(Float value) : IsNegative(value < 0) {
    char text[32];
    char* end =
        std::to_chars(text, std::end(text), std::abs(value), std::chars_format::scientific).ptr;
    char* exponent = std::find(text, end, 'e');
    Count = static_cast<int>(std::remove_copy(text, exponent, _digits, '.') - _digits);
    std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), end, Point);
    ++Point;
    DropTrailingZeros();
  }

  char At(int index) const { return index >= 0 && index < Count ? _digits[index] : '0'; }

  // Rounds halves away from zero, judged by the decimal digits and not the binary value: 2.675 to
  // two decimals gives 2.68.
  void RoundToDecimals(int decimals) {
    const int kept = Point + decimals;
    if (kept >= Count) return;
    const bool roundsUp = At(kept) >= '5';
    Count = std::max(kept, 0);
    if (roundsUp) {
      while (Count > 0 && _digits[Count - 1] == '9') --Count;
      // Reached when nines carry out of the front or no digit is kept: 9.96 to one decimal keeps
      // 99, drops both, and becomes 0.1 × 10^2, which is 10.
      if (Count == 0) {
        _digits[Count++] = '0';
        ++Point;
      }
      ++_digits[Count - 1];
    }
    DropTrailingZeros();
  }

  bool IsNegative;
  int Count = 0;
  int Point = 0;

 private:
  // Keeps zero in one form, without a sign, so that -0.001 to two decimals is written 0.00.
  void DropTrailingZeros() {
    while (Count > 0 && _digits[Count - 1] == '0') --Count;
    if (Count == 0) {
      Point = 0;
      IsNegative = false;
    }
  }

  char _digits[24];
};

// The prefix and suffix are views into the format, which must outlive the layout.
struct Layout {
  int MinIntegerDigits = 1;
  int MinDecimals = 0;
  int MaxDecimals = 0;
  bool IsGrouped = false;
  std::string_view Prefix;
  std::string_view Suffix;
};

struct StandardFormat {
  char Letter = 'G';   // In upper case.
  int Precision = -1;  // Negative when it is not given.
};

[[noreturn]] void ThrowBadFormat(std::string_view format) {
  throw FormatError("\"" + std::string(format) + "\" is not a format for this number.");
}

// A letter and up to two digits; nothing when the format is a pattern.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
  if (format.empty()) return StandardFormat();
  StandardFormat standard{static_cast<char>(format[0] & ~0x20)};
  if (standard.Letter < 'A' || standard.Letter > 'Z' || format.size() > 3) return std::nullopt;
  for (const char digit : format.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    standard.Precision = std::max(standard.Precision, 0) * 10 + (digit - '0');
  }
  return standard;
}

bool IsShortest(const std::optional<StandardFormat>& format) {
  return format && (format->Letter == 'G' || format->Letter == 'R') && format->Precision < 0;
}

// "#,##0.0# kg" gives at least one integer digit, one to two decimals, grouping and the suffix "
// kg". Text before the first placeholder becomes the prefix.
Layout ParsePattern(std::string_view format) {
  const std::size_t first = format.find_first_of("0#.");
  const std::size_t last = format.find_last_of("0#");
  if (last == format.npos) ThrowBadFormat(format);
  const std::string_view body = format.substr(first, last + 1 - first);
  if (body.find_first_not_of("0#.,") != body.npos) ThrowBadFormat(format);

  const std::string_view whole = body.substr(0, body.find('.'));
  const std::string_view fraction = body.substr(std::min(whole.size() + 1, body.size()));
  // Places from the first '0' on are always written; without a '0' there are none, so "#.##"
  // writes 0.5 as ".5".
  const std::string_view padded = whole.substr(std::min(whole.find('0'), whole.size()));
  return {.MinIntegerDigits = static_cast<int>(padded.size() - std::ranges::count(padded, ',')),
          .MinDecimals = static_cast<int>(fraction.rfind('0') + 1),
          .MaxDecimals = static_cast<int>(fraction.size()),
          .IsGrouped = whole.find(',') != whole.npos,
          .Prefix = format.substr(0, first),
          .Suffix = format.substr(last + 1)};
}

// Letters other than F and N are refused here, among them G with a precision.
Layout LayoutOf(std::string_view format) {
  const auto standard = ParseStandard(format);
  if (!standard) return ParsePattern(format);
  if (standard->Letter != 'F' && standard->Letter != 'N') ThrowBadFormat(format);
  const int decimals = standard->Precision < 0 ? 2 : standard->Precision;
  return {.MinDecimals = decimals, .MaxDecimals = decimals, .IsGrouped = standard->Letter == 'N'};
}

void AppendLaidOut(std::string& out, DecimalDigits number, const Layout& layout,
                   const Culture& culture) {
  // Comes first, since rounding may add an integer digit or clear the sign.
  number.RoundToDecimals(layout.MaxDecimals);
  if (number.IsNegative) out += culture.NegativeSign;
  out += layout.Prefix;
  for (int place = std::max(number.Point, layout.MinIntegerDigits); place > 0; --place) {
    out += number.At(number.Point - place);
    // The place counts the integer digits still to write, this one included: 1234567 gets
    // separators after places 7 and 4.
    if (layout.IsGrouped && place > 1 && place % 3 == 1) out += culture.GroupSeparator;
  }
  const int decimals = std::max(number.Count - number.Point, layout.MinDecimals);
  if (decimals > 0) out += culture.DecimalSeparator;
  for (int i = 0; i < decimals; ++i) out += number.At(number.Point + i);
  out += layout.Suffix;
}

template <class Float>
void AppendFloat(std::string& out, Float value, std::string_view format, const Culture& culture) {
  if (!std::isfinite(value)) {
    if (value < 0) out += culture.NegativeSign;
    out += std::isnan(value) ? culture.NaNSymbol : culture.InfinitySymbol;
    return;
  }
  DecimalDigits number(value);
  if (!IsShortest(ParseStandard(format))) {
    return AppendLaidOut(out, number, LayoutOf(format), culture);
  }

  constexpr int Precision = sizeof(Float) == sizeof(float) ? 7 : 15;
  constexpr Layout AllDigits{.MaxDecimals = 32};
  // For a double, 0.0001 stays plain and 0.00001 becomes "1E-05". 10^15 has one digit and takes an
  // exponent, while 1234567890123456 has 16 digits and stays plain.
  const int exponent = number.Point - 1;
  if (exponent > -5 && exponent < std::max(Precision, number.Count)) {
    return AppendLaidOut(out, number, AllDigits, culture);
  }
  number.Point = 1;
  AppendLaidOut(out, number, AllDigits, culture);
  out += exponent < 0 ? "E-" : "E+";
  AppendInteger(out, false, std::abs(exponent), 32, "D2", culture);
}

}  // namespace

void AppendInteger(std::string& out, bool isNegative, std::uint64_t magnitude, int bitWidth,
                   std::string_view format, const Culture& culture) {
  const auto standard = ParseStandard(format);
  const bool isHex = standard && standard->Letter == 'X';
  if (!isHex && !IsShortest(standard) && !(standard && standard->Letter == 'D')) {
    return AppendLaidOut(out, DecimalDigits(isNegative, magnitude), LayoutOf(format), culture);
  }

  // Two's complement within the width, which must be 1 to 64: -1 in 8 bits becomes FF.
  if (isNegative && isHex) magnitude = -magnitude & (~std::uint64_t{0} >> (64 - bitWidth));
  if (isNegative && !isHex) out += culture.NegativeSign;
  char digits[20];
  char* end = std::to_chars(digits, std::end(digits), magnitude, isHex ? 16 : 10).ptr;
  if (format.starts_with('X')) {
    std::transform(digits, end, digits, [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
  }
  // The sign is not counted, so "D5" writes -42 as -00042. A precision that is not given is -1 and
  // adds no zeros.
  out.append(std::max<std::ptrdiff_t>(standard->Precision - (end - digits), 0), '0');
  out.append(digits, end - digits);
}

// Separate from double so that the digits are the shortest for a float: 0.1f gives 0.1, where
// widening it first would give 0.10000000149011612.
void AppendNumber(std::string& out, float value, std::string_view format, const Culture& culture) {
  AppendFloat(out, value, format, culture);
}

void AppendNumber(std::string& out, double value, std::string_view format, const Culture& culture) {
  AppendFloat(out, value, format, culture);
}

std::from_chars_result ReadNumber(std::string_view text, double& value) {
  return ReadFloatingPoint(text, value, &::strtod_l);
}

// Rounds once, straight to float; reading through a double would round twice.
std::from_chars_result ReadNumber(std::string_view text, float& value) {
  return ReadFloatingPoint(text, value, &::strtof_l);
}

}  // namespace Base
