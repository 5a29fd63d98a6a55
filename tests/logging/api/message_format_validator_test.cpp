/*
 * Checks that placeholders are renumbered from left to right, a repeated name getting a new
 * number, while braces without a plain word stay as they are.
 */
#include "logging/api/message_format_validator.h"

#include <gtest/gtest.h>

namespace Vell::Logging::Support {
namespace {

TEST(MessageFormatValidator, NumbersTheWordsInBraces) {
  MessageFormatValidator validator;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"{Name} in {Debug_Name2}: {Name}", "{0} in {1}: {2}"},
      {"{1}{0}", "{0}{1}"},
      {"{名字} {é}", "{0} {1}"},
      {"{a,5} {b:0.0} {} {c d} {▶} {e}", "{a,5} {b:0.0} {} {c d} {▶} {0}"},
      {"{{Name}} {a{b} {open", "{{0}} {a{1} {open"},
      {"{\xff} {", "{\xff} {"},
  };
  for (const auto& [given, expected] : cases) {
    const std::string& converted = validator.Get(given);
    EXPECT_EQ(converted, expected);
    // An equal text at another address must yield the same stored string, so the lookup goes by
    // content.
    EXPECT_EQ(&validator.Get(std::string(given)), &converted) << given;
  }
}

}  // namespace
}  // namespace Vell::Logging::Support
