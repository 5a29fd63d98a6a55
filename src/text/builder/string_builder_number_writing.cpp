#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "text/builder/string_builder.h"

namespace Vell::Text {
namespace {

// Room for every ordinary number, so that one append grows the builder at most once.
constexpr int FloatReservation = 32;
constexpr int FloatReservationBeforeDecimals = 25;
constexpr int DoubleReservation = 45;

// A number is scaled up until it reaches this, which gives it 7 or 14 significant digits.
constexpr double EnoughForFloat = 1e6;
constexpr double EnoughForDouble = 1e13;
constexpr int DoubleDigits = 14;
constexpr int MaxFloatDecimals = 7;

// Below this, the errors of scaling by tens add up to a wrong last digit.
constexpr double Tiny = 1e-29;

// From here on the digits do not fit 64 bits.
constexpr double Huge = 0x1p63;

// With one more digit to round by, this many decimals fit 64 bits.
constexpr int MaxScaledDecimals = 17;

// No double has a digit other than zero after this many decimals.
constexpr int MaxExactDecimals = 1074;

constexpr auto PowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

int GetIntLength(std::uint64_t n) {
  int length = 1;
  while (length < std::ssize(PowersOfTen) && n >= PowersOfTen[length]) ++length;
  return length;
}

// The n of the format "Dn", and 0 for any other.
int PaddedWidth(TextView format) {
  if (format.IsEmpty() || (*format.begin() | 0x20) != u'd') return 0;
  std::uint32_t width = 0;
  for (auto at = ++format.begin(); at != format.end(); ++at) width = width * 10 + (*at - u'0');
  return static_cast<int>(width);
}

// Digits × 10^Exponent.
struct Scientific {
  std::uint64_t Digits = 0;
  int Exponent = 0;
};

// Correctly rounded: with the given number of digits after the first, or else the fewest that
// identify the value.
Scientific ToScientific(std::floating_point auto magnitude, std::same_as<int> auto... precision) {
  char text[32];
  const char* const end =
      std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific, precision...)
          .ptr;
  Scientific number;
  int count = 0;
  const char* at = text;
  for (; *at != 'e'; ++at) {
    if (*at == '.') continue;
    number.Digits = number.Digits * 10 + (*at - '0');
    ++count;
  }
  std::from_chars(at + (at[1] == '+' ? 2 : 1), end, number.Exponent);
  number.Exponent -= count - 1;
  return number;
}

}  // namespace

StringBuilder& StringBuilder::Append(float value) {
  EnsureCapacity(FloatReservation);
  if (!std::isfinite(value)) return Append(Base::ToText(value));
  if (value < 0) Append(u'-');
  if (std::abs(value) >= Huge) {
    AppendHuge(std::abs(value));
  } else {
    AppendSignificant(std::abs(value), EnoughForFloat, ToEnd, u'.');
  }
  return *this;
}

StringBuilder& StringBuilder::Append(double value) {
  if (!std::isfinite(value)) return Append(Base::ToText(value));
  EnsureCapacity(DoubleReservation);
  if (value < 0) Append(u'-');
  const double magnitude = std::abs(value);
  if (magnitude >= Huge) {
    AppendHuge(magnitude);
  } else if (magnitude < Tiny) {
    const Scientific number = ToScientific(magnitude, DoubleDigits - 1);
    AppendScaled(number.Digits, -number.Exponent, u'.');
  } else {
    AppendSignificant(magnitude, EnoughForDouble, ToEnd, u'.');
  }
  return *this;
}

StringBuilder& StringBuilder::Append(float valueF, int maxNumberDecimals, int minNumberDecimals,
                                     char16_t dotSeparator) {
  EnsureCapacity(std::max<std::int64_t>(
      FloatReservation, std::int64_t{minNumberDecimals} + FloatReservationBeforeDecimals));
  if (!std::isfinite(valueF)) return Append(Base::ToText(valueF));
  if (valueF < 0) Append(u'-');
  int decimals = 0;
  if (std::abs(valueF) >= Huge) {
    AppendHuge(std::abs(valueF));
  } else {
    decimals = AppendSignificant(std::abs(valueF), EnoughForFloat,
                                 std::min(maxNumberDecimals, MaxFloatDecimals), dotSeparator);
  }
  if (decimals < minNumberDecimals) {
    if (decimals == 0) Append(dotSeparator);
    AppendZeros(minNumberDecimals - decimals);
  }
  return *this;
}

void StringBuilder::Append(double value, int precision) {
  if (!std::isfinite(value)) {
    Append(value);
  } else if (std::abs(value) >= Huge) {
    Append(value).Append(u'.').AppendZeros(std::max(precision, 1));
  } else if (precision > MaxScaledDecimals) {
    AppendExactDecimals(value, precision);
  } else {
    AppendRoundedDecimals(value, std::max(precision, 0));
  }
}

StringBuilder& StringBuilder::AppendInteger(std::uint64_t magnitude, bool isNegative,
                                            TextView format) {
  const int width = std::max(GetIntLength(magnitude), PaddedWidth(format));
  EnsureCapacity(std::int64_t{width} + isNegative);
  if (isNegative) Append(u'-');
  AppendDigits(magnitude, width);
  return *this;
}

void StringBuilder::AppendZeros(int count) { std::ranges::fill(Extend(count), u'0'); }

// Writes the last `width` digits, with leading zeros.
void StringBuilder::AppendDigits(std::uint64_t value, int width) {
  for (char16_t& digit : Extend(width) | std::views::reverse) {
    digit = u'0' + value % 10;
    value /= 10;
  }
}

// Writes scaled / 10^decimals without trailing zeros, and returns how many decimals that took.
int StringBuilder::AppendScaled(std::uint64_t scaled, int decimals, char16_t mark) {
  for (; decimals > 0 && scaled % 10 == 0; --decimals) scaled /= 10;
  const std::uint64_t whole =
      decimals < std::ssize(PowersOfTen) ? scaled / PowersOfTen[decimals] : 0;
  AppendDigits(whole, GetIntLength(whole));
  if (decimals > 0) Append(mark).AppendDigits(scaled, decimals);
  return decimals;
}

// Takes decimals until the scaled number reaches `enough`, and returns how many were written.
int StringBuilder::AppendSignificant(double magnitude, double enough, int maxDecimals,
                                     char16_t mark) {
  int decimals = 0;
  for (; magnitude > 0 && magnitude < enough && decimals < maxDecimals; ++decimals) magnitude *= 10;
  return AppendScaled(std::llrint(magnitude), decimals, mark);
}

// Writes the digits that identify the number, then zeros.
void StringBuilder::AppendHuge(std::floating_point auto magnitude) {
  const Scientific number = ToScientific(magnitude);
  Append(number.Digits).AppendZeros(number.Exponent);
}

void StringBuilder::AppendRoundedDecimals(double value, int decimals) {
  double wholePart = 0;
  const double remainder = std::modf(std::abs(value), &wholePart);
  const double scaled = remainder * static_cast<double>(PowersOfTen[decimals + 1]);
  const std::uint64_t rounded = (static_cast<std::uint64_t>(scaled) + 5) / 10;
  const std::uint64_t whole =
      static_cast<std::uint64_t>(wholePart) + rounded / PowersOfTen[decimals];
  const std::uint64_t fraction = rounded % PowersOfTen[decimals];
  AppendInteger(whole, value < 0, {});
  Append(u'.').AppendDigits(fraction, std::max(decimals, 1));
}

void StringBuilder::AppendExactDecimals(double value, int decimals) {
  char text[MaxExactDecimals + DoubleReservation];
  const int exact = std::min(decimals, MaxExactDecimals);
  const auto end =
      std::to_chars(text, std::end(text), std::abs(value), std::chars_format::fixed, exact);
  const std::string_view digits(text, end.ptr);
  if (value < 0) Append(u'-');
  Append(digits).AppendZeros(decimals - exact);
}

}  // namespace Vell::Text
