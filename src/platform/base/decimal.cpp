#include "platform/base/decimal.h"

#include <stdexcept>

#include "platform/base/number_format.h"

namespace Base {

// The cast comes before the negation, because the lowest 64-bit value has no positive counterpart
// in the signed type.
Decimal::Decimal(std::int64_t value, int scale)
    : _magnitude(value < 0 ? -static_cast<std::uint64_t>(value) : value),
      _scale(scale),
      _isNegative(value < 0) {
  if (scale < 0 || scale > MaxScale) throw std::out_of_range("A decimal's scale is 0 to 28.");
}

std::optional<Decimal> Decimal::WithDigit(int digit, bool isDecimal) const {
  Decimal longer = *this;
  // A magnitude below 2^96 times ten stays far below 2^128, so the range can be tested after the
  // step.
  longer._magnitude = _magnitude * 10 + digit;
  longer._scale += isDecimal;
  if (longer._magnitude >> 96 != 0 || longer._scale > MaxScale) return std::nullopt;
  return longer;
}

Decimal Decimal::operator-() const {
  Decimal negated = *this;
  // Zero never turns negative here, or it would differ from plain zero in a comparison.
  negated._isNegative = !_isNegative && _magnitude != 0;
  return negated;
}

bool Decimal::operator==(const Decimal& other) const {
  const Decimal a = WithoutTrailingZeros();
  const Decimal b = other.WithoutTrailingZeros();
  return a._magnitude == b._magnitude && a._scale == b._scale && a._isNegative == b._isNegative;
}

double Decimal::ToDouble() const {
  // By way of the text, since dividing by a power of ten would round twice.
  const std::string text = ToString(Culture::Invariant());
  double value = 0;
  ReadNumber(text, value);
  return value;
}

std::string Decimal::ToString(const Culture& culture) const {
  std::string text;
  // Writes at least one digit more than the scale, so that one stands before the separator: 5 with
  // scale 2 becomes "005", then "0.05".
  for (auto rest = _magnitude; rest != 0 || std::ssize(text) <= _scale; rest /= 10) {
    text.insert(text.begin(), static_cast<char>('0' + rest % 10));
  }
  if (_scale > 0) text.insert(text.size() - _scale, culture.DecimalSeparator);
  return _isNegative ? culture.NegativeSign + text : text;
}

Decimal Decimal::WithoutTrailingZeros() const {
  Decimal shortest = *this;
  // Stops at scale 0, so the zeros of 100 stay and a magnitude of zero ends the loop too.
  for (; shortest._scale > 0 && shortest._magnitude % 10 == 0; --shortest._scale) {
    shortest._magnitude /= 10;
  }
  return shortest;
}

}  // namespace Base
