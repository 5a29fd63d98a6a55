/*
 * Formats values to text, reads numbers back and names enum values, comparing exact strings.
 * Number formats follow the current culture, which is shared state, so the fixture sets the
 * invariant one before each of its tests.
 */
#include "platform/base/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/base/errors.h"
#include "platform/base/number_format.h"

namespace Base {
namespace {

enum class Fruit { Apple, Pear, Rotten = -1 };
// Rotten is listed second but expected last among the entries, after Pear's 1: its -1 sorts as an
// unsigned value.
TIDEWELL_ENUM(Fruit, Apple, Rotten, Pear)

enum class Light { None = 0, Red = 1, Green = 2, Yellow = 3, Blue = 4 };
TIDEWELL_FLAGS(Light, None, Red, Green, Yellow, Blue)

struct Plain {};

class FormatTest : public testing::Test {
 protected:
  FormatTest() { Culture::SetCurrent(Culture::Invariant()); }
};

TEST_F(FormatTest, FillsItemsAlignsAndKeepsDoubledBraces) {
  EXPECT_EQ(Format("{1}, {0}, {1}", "a", std::string("b")), "b, a, b");
  // Widths count characters, not bytes: the two of 潮汐 get two spaces to fill 4, and a width of 1
  // cuts nothing off.
  EXPECT_EQ(Format("[{0,4}][{0,-4}][{0,1}]", "潮汐"), "[  潮汐][潮汐  ][潮汐]");
  EXPECT_EQ(Format("{{{0}}} {{0}}", 1), "{1} {0}");
  EXPECT_EQ(Format("{0} {1} {2} {3}", true, 'c', u"wide", Plain()), "True c wide Base.Plain");
  // An empty optional and a null pointer write nothing, while a filled pointer writes what it
  // points to.
  EXPECT_EQ(Format("{0}|{1}|{2}", std::optional<int>(), std::make_shared<int>(3), nullptr), "|3|");
}

TEST_F(FormatTest, RejectsMalformedFormats) {
  // One argument is passed, so {1} is already out of range.
  for (const char* format :
       {"{", "}", "{}", "{1}", "{-1}", "{a}", "{0,}", "{0 x}", "{0:Q}", "{0,99999999}"}) {
    EXPECT_THROW(Format(format, 1), FormatError) << format;
  }
}

TEST_F(FormatTest, WritesNumbers) {
  // Halves round away from zero, as 2.5 to 3, and a result of zero loses its sign, as -0.001 to
  // 0.00. The smallest 64-bit integer is here because its positive counterpart does not fit the
  // type.
  const std::pair<std::string, std::string_view> cases[] = {
      {ToText(86.0f * 16 / 71, "0.00"), "19.38"},
      {ToText(2.5, "0"), "3"},
      {ToText(9.995, "0.00"), "10.00"},
      {ToText(-0.001, "0.00"), "0.00"},
      {ToText(0.05, "0.0"), "0.1"},
      {ToText(1.5, "00.0##"), "01.5"},
      {ToText(-1234567.891, "N1"), "-1,234,567.9"},
      {ToText(1000, "#,##0"), "1,000"},
      {ToText(7, "D3"), "007"},
      {ToText(-1, "X"), "FFFFFFFF"},
      {ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {ToText(0.1f), "0.1"},
      {ToText(0.0), "0"},
      {ToText(1e-5), "1E-05"},
      {ToText(1.5e300), "1.5E+300"},
      {ToText(-std::numeric_limits<float>::infinity(), "0.0"), "-Infinity"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST_F(FormatTest, FollowsTheCurrentCulture) {
  Culture::SetCurrent(Culture::Named("de-DE"));
  EXPECT_EQ(Format("{0:N2}%", 1234.5), "1.234,50%");
}

TEST(ReadNumber, ReadsAsFromCharsDoes) {
  const struct {
    std::string_view Text;
    std::size_t Read;
    double Value;
    std::errc Error;
  } cases[] = {
      {"1.5e3x", 5, 1500, std::errc()},
      {"-0.25", 5, -0.25, std::errc()},
      {"0x10", 1, 0, std::errc()},
      {"1e400", 5, 7, std::errc::result_out_of_range},
      {"4e-320", 6, 4e-320, std::errc()},
      {" 1", 0, 7, std::errc::invalid_argument},
      {"+1", 0, 7, std::errc::invalid_argument},
      {"", 0, 7, std::errc::invalid_argument},
  };
  for (const auto& [text, read, value, error] : cases) {
    // The 7 shows whether a failed read left the number alone: "1e400" consumes its five
    // characters but must not store anything.
    double number = 7;
    const auto result = ReadNumber(text, number);
    EXPECT_EQ(result.ptr - text.data(), static_cast<std::ptrdiff_t>(read)) << text;
    EXPECT_EQ(number, value) << text;
    EXPECT_EQ(result.ec, error) << text;
  }
  float single = 0;
  // Too large for a float, though a double would hold it.
  EXPECT_EQ(ReadNumber("3.4e39", single).ec, std::errc::result_out_of_range);
  EXPECT_EQ(ReadNumber("0.1", single).ec, std::errc());
  EXPECT_EQ(single, 0.1f);
}

TEST(EnumNames, NamesValuesAndCombinations) {
  EXPECT_EQ(EnumName(Fruit::Pear), "Pear");
  EXPECT_EQ(EnumName(Fruit{-2}), "-2");
  EXPECT_EQ(EnumEntries<Fruit>().back().Name, "Rotten");
  EXPECT_EQ(EnumName(Light::None), "None");
  EXPECT_EQ(EnumName(Light::Red | Light::Blue), "Red, Blue");
  // 7 is Yellow (3) plus Blue (4); the combined name is preferred to Red and Green. In 9 the bit 8
  // has no name, so the whole value is written as a number.
  EXPECT_EQ(EnumName(Light{7}), "Yellow, Blue");
  EXPECT_EQ(EnumName(Light{9}), "9");
}

}  // namespace
}  // namespace Base
