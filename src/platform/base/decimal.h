#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/culture.h"

namespace Base {

// An exact decimal number: a sign, a 96-bit integer and the number of its digits, at most 28, that
// stand after the point.
class Decimal {
 public:
  static constexpr int MaxScale = 28;

  constexpr Decimal() = default;

  // value / 10^scale. Raises std::out_of_range for a scale outside 0 to MaxScale.
  explicit Decimal(std::int64_t value, int scale = 0);

  // The number with one more digit, 0 to 9, written at its end: one more decimal, or else ten times
  // the magnitude plus the digit. Nothing when that does not fit.
  std::optional<Decimal> WithDigit(int digit, bool isDecimal) const;

  Decimal operator-() const;

  // By value: 1.50 equals 1.5.
  bool operator==(const Decimal& other) const;

  // The nearest double.
  double ToDouble() const;

  // With all of its decimals, trailing zeros included.
  std::string ToString(const Culture& culture = Culture::Current()) const;

 private:
  Decimal WithoutTrailingZeros() const;

  unsigned __int128 _magnitude = 0;
  int _scale = 0;
  bool _isNegative = false;
};

}  // namespace Base
