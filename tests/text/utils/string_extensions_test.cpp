#include "text/utils/string_extensions.h"

#include <gmock/gmock.h>

#include <random>

#include "platform/base/errors.h"

namespace Vell::Utils {
namespace {

using S = StringExtensions;

TEST(StringExtensions, TransformText) {
  const std::pair<std::string, std::string_view> cases[] = {
      {S::TrimLines("a\nb\nc", 2), "a\nb"},
      {S::TrimLines("a\nb", 2), "a\nb"},
      {S::TrimLines("a\nb", 0), "a\nb"},
      {*S::TrimIfNotNull("\u3000 a b\n"), "a b"},
      {*S::TrimIfNotNull(std::nullopt, " none"), " none"},
      {S::ToPasswordString("a潮😀", false), "***"},
      {S::ToPasswordString("a😀潮", true), "**潮"},
      {S::ToPasswordString(" \t", true), ""},
      {S::FixRightToLeftWordOrderPerLine("one two\r\n"), "one two\r\n"},
      {S::FixRightToLeftWordOrderPerLine("\u05D0 b  c\r\n\nd e"), "c  b \u05D0\n\ne d"},
      {S::RemoveHTMLTags("a<b>潮</b>d > 0 <e"), "a潮d  0 "},
      {S::ToMD5(""), "d41d8cd98f00b204e9800998ecf8427e"},
      {S::SwapPlaceholders("{1}{0}", 1, "a"), "a1"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(StringExtensions, AnswerQuestions) {
  EXPECT_TRUE(S::IsNullOrWhiteSpace(std::nullopt) && S::IsNullOrWhiteSpace("\u00A0\n"));
  EXPECT_EQ(S::NumberOfLines(std::nullopt), 0);
  EXPECT_EQ(S::NumberOfLines("\r\n"), 2);
  EXPECT_TRUE(S::IsLowerCase("aß1!"));
  EXPECT_FALSE(S::IsLowerCase("aÉ") || S::IsLowerCase("潮"));
  EXPECT_TRUE(ListExtensions::IsNullOrEmpty(std::optional<std::vector<int>>()));
  EXPECT_FALSE(ListExtensions::IsNullOrEmpty(std::make_shared<std::vector<int>>(1)));

  using enum Base::StringComparison;
  EXPECT_FALSE(S::Contains("CAFÉ", "é"));
  EXPECT_TRUE(S::Contains("CAFÉ", "é", OrdinalIgnoreCase));
  EXPECT_FALSE(S::Contains("CAFÉ", "e\u0301", InvariantCulture));
  EXPECT_TRUE(S::Contains("CAFÉ", "e\u0301", InvariantCultureIgnoreCase));
  Base::Culture::SetCurrent(Base::Culture::Named("tr-TR"));
  EXPECT_FALSE(S::Contains("I", "i", CurrentCultureIgnoreCase));
}

TEST(StringExtensions, ParseFloatTakesDigitsAndOneMark) {
  EXPECT_EQ(S::ParseFloat("潮=2,5;", 2), 2.5f);
  EXPECT_EQ(S::ParseFloat("12.5.3"), 12.5f);
  EXPECT_EQ(S::ParseFloat(",5"), 0.5f);
  EXPECT_EQ(S::ParseFloat("0." + std::string(60, '0') + "1"), 0);

  EXPECT_THAT([] { S::ParseFloat(""); },
              testing::ThrowsMessage<Base::ApplicationError>("Input string cannot be empty"));
  EXPECT_THAT([] { S::ParseFloat("-1.5"); },
              testing::ThrowsMessage<Base::ApplicationError>(
                  "No digits found in input string '-1.5' at starting index 0"));
  EXPECT_THROW(S::ParseFloat("潮", 1), std::out_of_range);
  EXPECT_THROW(S::ParseFloat("."), Base::FormatError);
  EXPECT_THROW(S::ParseFloat(std::string(60, '9')), std::overflow_error);
  float result = 1;
  EXPECT_FALSE(S::TryParseFloat("1", result, -1));
  EXPECT_EQ(result, 0);
}

// Under the address sanitiser this also shows that nothing reads past the text.
TEST(StringExtensions, SurviveInvalidUtf8) {
  std::mt19937 random(1);
  constexpr std::string_view Bytes = "\x80\xBF\xC3\xD7\x90\xE6\xED\xF0\xF4\xFF <1.\n";
  for (int round = 0; round < 2000; ++round) {
    std::vector<char> bytes(1 + random() % 8);
    for (char& byte : bytes) byte = Bytes[random() % Bytes.size()];
    const std::string_view text(bytes.data(), bytes.size());
    float number;
    S::TryParseFloat(text, number, random() % 4);
    S::IsLowerCase(text);
    S::ToPasswordString(text, true);
    EXPECT_LE(S::TrimIfNotNull(text)->size(), text.size());
    EXPECT_EQ(S::FixRightToLeftWordOrderPerLine(text).size(), text.size());
    EXPECT_TRUE(S::Contains(text, text, Base::StringComparison::OrdinalIgnoreCase));
  }
}

}  // namespace
}  // namespace Vell::Utils
