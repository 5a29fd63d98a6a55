/*
 * Runs a table of texts through EscapeControls and compares what comes out, byte for byte.
 */
#include "platform/base/unicode.h"

#include <gtest/gtest.h>

namespace Base {
namespace {

using namespace std::literals;

TEST(EscapeControls, ShowsWhatATerminalWouldObeyAndKeepsTheRest) {
  const struct {
    std::string_view Text;
    // Control characters to let through: with a line feed and a tab listed here, both stay as they
    // are, while the carriage return beside them still becomes \x0D.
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

}  // namespace
}  // namespace Base
