#include "platform/base/unicode.h"

#include <gtest/gtest.h>

namespace Base {
namespace {

using namespace std::literals;

TEST(EscapeControls, ShowsWhatATerminalWouldObeyAndKeepsTheRest) {
  const struct {
    std::string_view Text;
    std::string_view Kept;
    std::string_view Shown;
  } cases[] = {
      {"plain 文字 \uFFFD 😀", "", "plain 文字 \uFFFD 😀"},
      {"\x1b]0;title\x07\x1b[2J", "", "\\x1B]0;title\\x07\\x1B[2J"},
      {"a\0b\x7F"sv, "", "a\\x00b\\x7F"},
      {"line\r\nnext\tcell", "\n\t", "line\\x0D\nnext\tcell"},
      {"line\nnext", "", "line\\x0Anext"},
      {"csi \u009B31m nel \u0085", "", "csi \\u009B31m nel \\u0085"},
      {"lone \x9B, cut \xE6\x96, over \xC0\xAF", "", "lone \\x9B, cut \\xE6\\x96, over \\xC0\\xAF"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(EscapeControls(test.Text, test.Kept), test.Shown) << test.Text;
  }
}

TEST(Unicode, TrimTakesWhiteSpaceOfEveryKindFromBothEnds) {
  const struct {
    std::string_view Text;
    std::string_view Trimmed;
  } cases[] = {
      {"", ""},
      {" \t\n\v\f\r", ""},
      {"a", "a"},
      {"  a b  ", "a b"},
      {"\u3000\u00A0a\u2003 b\u0085 \u3000 \r\n", "a\u2003 b"},
      {" é ", "é"},
      {"a\u3000é\u3000", "a\u3000é"},
      {"\u2028\u2029", ""},
      {"\x1C"
       "a\x1F",
       "\x1C"
       "a\x1F"},                  // Separators that are not white space.
      {" \xE3\x80", "\xE3\x80"},  // A character cut short is not white space.
      {"a \xC2\xA0\xA0", "a \xC2\xA0\xA0"},
      {"a\xE3\u3000", "a\xE3"},
      {"\0 a\0"sv, "\0 a\0"sv},
  };
  for (const auto& [text, trimmed] : cases) {
    EXPECT_EQ(Trim(text), trimmed) << text;
    EXPECT_EQ(IsBlank(text), trimmed.empty()) << text;
  }
}

}  // namespace
}  // namespace Base
