#include "platform/base/unicode.h"

#include <gtest/gtest.h>

namespace Base {
namespace {

using namespace std::literals;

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
