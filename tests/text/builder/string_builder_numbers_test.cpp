/*
 * Checks the text that a StringBuilder writes for numbers, and the numbers that it reads back from
 * text. Most cases pass through Written, which appends to a fresh builder, and Check, which
 * compares the results with literal strings. The tests go from integers through general, bounded
 * and fixed decimals to parsing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/builder/string_builder.h"

namespace Vell::Text {
namespace {

template <class T>
using Limits = std::numeric_limits<T>;

std::string Written(auto... arguments) {
  // Starts with hardly any room, so a number of several digits also has to grow the storage.
  StringBuilder builder(1);
  builder.Append(arguments...);
  return builder.ToUtf8();
}

std::string Zeros(int count) { return std::string(count, '0'); }

void Check(std::initializer_list<std::pair<std::string, std::string>> cases) {
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(BuilderNumbers, WritesIntegers) {
  // The smallest 64-bit integer has no positive counterpart, so it cannot simply be negated. D
  // pads the digits without counting the sign, as in -007, and never shortens: 1234 with D2 stays
  // whole. X4 does not give hexadecimal here.
  Check({{Written(Limits<std::int64_t>::min()), "-9223372036854775808"},
         {Written(Limits<std::uint64_t>::max()), "18446744073709551615"},
         {Written(std::int8_t{-128}), "-128"},
         {Written(-7, "D3"), "-007"},
         {Written(7u, "d12"), "000000000007"},
         {Written(1234, "D2"), "1234"},
         {Written(0, "D0"), "0"},
         {Written(42, "X4"), "42"}});
}

TEST(BuilderNumbers, WritesSevenOrFourteenDigits) {
  // A float gets seven significant digits and a double fourteen, so 1234567.9f rounds to 1234568.
  // Trailing zeros go, and so does the sign of negative zero.
  Check({{Written(0.1f), "0.1"},
         {Written(-0.0f), "0"},
         {Written(100.f), "100"},
         {Written(-123456.7f), "-123456.7"},
         {Written(1234567.9f), "1234568"},
         {Written(0.000123f), "0.000123"},
         {Written(0.0), "0"},
         {Written(1.0 / 3), "0.33333333333333"},
         {Written(-123.456), "-123.456"},
         {Written(1e15), "1000000000000000"},
         {Written(Base::Decimal(-1250, 3)), "-1.25"}});
}

TEST(BuilderNumbers, WritesExtremesInFull) {
  // Up to 307, both the power and its inverse are normal doubles with full precision. For exponent
  // 3 the texts are -1000 and 0.001.
  for (int exponent = 1; exponent <= 307; ++exponent) {
    const std::string digits = std::to_string(exponent);
    ASSERT_EQ(Written(std::stod("-1e" + digits)), "-1" + Zeros(exponent));
    ASSERT_EQ(Written(std::stod("1e-" + digits)), "0." + Zeros(exponent - 1) + "1");
  }
  // No exponent is written, however long the text becomes. The largest float shows eight digits
  // rather than seven.
  Check({{Written(Limits<double>::denorm_min()), "0." + Zeros(323) + "49406564584125"},
         {Written(Limits<float>::denorm_min()), "0." + Zeros(44) + "1401298"},
         {Written(Limits<float>::max()), "34028235" + Zeros(31)},
         {Written(1e30f, 2, 2), "1" + Zeros(30) + ".00"},
         {Written(-1e300, 2), "-1" + Zeros(300) + ".00"}});
}

TEST(BuilderNumbers, WritesBoundedDecimals) {
  // The first number is the most decimals and the second the fewest. The fewest wins when they
  // conflict, so 0 and 2 give "1,00". The tie in 0.125 comes out as 0.12, and 0.00000123 keeps
  // only seven decimals before zeros fill it up to nine.
  Check({{Written(1.5f, 2, 2, ','), "1,50"},
         {Written(1.f, 0, 2, ','), "1,00"},
         {Written(2.f, 2), "2"},
         {Written(0.125f, 2), "0.12"},
         {Written(3.14159f, 0), "3"},
         {Written(0.f, 3, 2), "0.00"},
         {Written(-0.999f, 2, 1), "-1.0"},
         {Written(0.00000123f, 20, 9), "0.000001200"}});
}

TEST(BuilderNumbers, WritesFixedDecimals) {
  // Ties go away from zero here: 2.25 gives 2.3. A negative value that rounds to zero keeps its
  // sign, unlike in the general form. With no decimals or fewer, one is still written, after
  // rounding to a whole number: -2.7 gives -3.0.
  Check({{Written(1.05, 2), "1.05"},
         {Written(1.996, 2), "2.00"},
         {Written(-0.5, 1), "-0.5"},
         {Written(-0.01, 1), "-0.0"},
         {Written(-0.04, 1), "-0.0"},
         {Written(-0.004, 2), "-0.00"},
         {Written(-0.05, 1), "-0.1"},
         {Written(-0.4, 0), "-0.0"},
         {Written(-1e-30, 20), "-0." + Zeros(20)},
         {Written(-2.7, 0), "-3.0"},
         {Written(2.25, 1), "2.3"},
         {Written(0.05, 1), "0.1"},
         {Written(9.96, -4), "10.0"},
         {Written(0.5, 12), "0.500000000000"},
         {Written(0.5, 17), "0.5" + Zeros(16)},
         {Written(-0.5, 2000), "-0.5" + Zeros(1999)}});
}

TEST(BuilderNumbers, WritesWhatIsNotANumberAsTheCultureDoes) {
  Base::Culture::SetCurrent(Base::Culture::Named("de-DE"));
  // The constants are floats, so double{value} is what reaches the overloads for double.
  for (const auto& [value, text] : {std::pair(NAN, "NaN"), {INFINITY, "∞"}, {-INFINITY, "-∞"}}) {
    Check({{Written(value), text},
           {Written(value, 2, 2), text},
           {Written(double{value}), text},
           {Written(double{value}, 2), text}});
  }
}

TEST(BuilderNumbers, ReadsEitherDecimalMark) {
  const struct {
    const char* Text;
    std::int64_t Integer;
    Base::Decimal Real;
  } cases[] = {{"1,234.5", 1234, Base::Decimal(12345, 1)},
               {"1.234,5", 1234, Base::Decimal(12345, 1)},
               {" -1,5", -1, Base::Decimal(-15, 1)},
               {"1 000,25", 1000, Base::Decimal(100025, 2)},
               {"1.2.3", 123, Base::Decimal(123)},
               {"12-3", -123, Base::Decimal(-123)},
               {"1.5-", 1, Base::Decimal(15, 1)},
               {"1a2", 12, Base::Decimal(1)},
               {"1,2.3.4", 12, Base::Decimal(123, 1)},
               {"- 7", 0, Base::Decimal()},
               {"", 0, Base::Decimal()}};
  // Decimal(12345, 1) is 1234.5. A mark that repeats only groups, so "1.2.3" is 123. The integer
  // reader skips a letter where the real one stops, which makes "1a2" 12 for one and 1 for the
  // other. A minus after digits still negates, but not within the fraction.
  for (const auto& [text, integer, real] : cases) {
    const StringBuilder builder(text);
    EXPECT_EQ(builder.ToInt64(), integer) << text;
    EXPECT_DOUBLE_EQ(builder.ToDouble(), real.ToDouble()) << text;
    EXPECT_EQ(builder.ToDecimal(), real) << text;
  }
  EXPECT_EQ(StringBuilder("x=423").ToInt32(2, 2), 42);
  EXPECT_EQ(StringBuilder("-1Af").ToInt64Base16(), -0x1AF);
  // The value wraps to 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(StringBuilder("70000").ToShort(), 4464);

  char16_t ignored = 0;
  char16_t mark = 0;
  const StringBuilder grouped("1,234,567.0");
  // The nine characters end before the point, so only the comma is seen, and as it repeats it is
  // no decimal mark. From 3, nine characters would pass the end of the eleven.
  grouped.GetCluesAboutNumberSeparator(0, 9, ignored, mark);
  EXPECT_TRUE(ignored == u',' && mark == 0);
  EXPECT_THROW(grouped.GetCluesAboutNumberSeparator(3, 9, ignored, mark), std::out_of_range);
}

TEST(BuilderNumbers, ADecimalHolds96Bits) {
  const auto read = [](const std::string& text) {
    return StringBuilder(text).ToDecimal().ToString(Base::Culture::Invariant());
  };
  // This is 2^96 - 1, the most that 96 bits hold. One more throws, whereas decimals beyond the
  // 28th are dropped.
  EXPECT_EQ(read("-79228162514264337593543950335"), "-79228162514264337593543950335");
  EXPECT_THROW(read("79228162514264337593543950336"), std::overflow_error);
  EXPECT_EQ(read("0.0" + std::string(40, '3')), "0.0" + std::string(27, '3'));
}

}  // namespace
}  // namespace Vell::Text
