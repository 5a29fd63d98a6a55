/*
 * Holds StreamJsonText to the results of FromJsonText, text by text, for good and bad input alike.
 * Outcome turns either reader's result into a string, the record written back as JSON or the error
 * message, so that one comparison covers both. A second test pins down the budget of values to the
 * exact count.
 */
#include "platform/base/json_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace Base {
namespace {

struct Leaf {
  // A default other than zero tells a field that was left alone from one that was read as zero.
  int Number = 7;
  bool Flag = false;
  TIDEWELL_JSON_RECORD(Number, Flag)
};

struct Tree {
  std::string Name = "unnamed";
  std::optional<double> Weight;
  std::optional<Leaf> Top;
  std::vector<Leaf> Leaves;
  std::vector<std::vector<std::string>> Rows;
  TIDEWELL_JSON_RECORD(Name, Weight, Top, Leaves, Rows)
};

// What was read, as text, or the error.
std::string Outcome(const auto& read, const std::string& text) {
  // Other exceptions pass through and fail the test, so a reader may report bad text through
  // JsonError alone.
  try {
    return ToJsonText(read(text));
  } catch (const JsonError& error) {
    return error.what();
  }
}

// The object is one level and the arrays make up the rest: a depth of 3 gives {"Other":[[]]}. Tree
// has no field Other, so the limit is tested on a value that is skipped. The depth must be at
// least 1.
std::string Nested(int depth) {
  return "{\"Other\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(StreamJsonText, AgreesWithFromJsonText) {
  // Repeated names are the hard case for a reader that works as it goes: a wrong value in the
  // first "Leaves" may be overruled by a later one, while broken syntax such as tru stays an error
  // even there. Where two members are wrong, as in {"Top": 5, "Name": 5}, both readers must report
  // the same one.
  for (const std::string& text : std::vector<std::string>{
           R"({"Name": "a", "Weight": 1.5, "Top": {"Flag": true}, "Rows": [["b", "c"], []]})",
           R"({"Leaves": [{"Number": -1}, {"Number": null}], "Name": null, "Top": null})",
           R"({"Other": {"Name": [1, null, {"Name": "inner"}]}, "More": 2, "Weight": 3})",
           R"({"Leaves": [{}], "Leaves": []})",
           R"({"Leaves": [null]})",
           R"({"Leaves": {}})",
           R"({"Leaves": [{"Number": 4294967296}]})",
           R"({"Name": {}})",
           R"({"Top": []})",
           R"({"Rows": ["flat"]})",
           R"({"Weight": 1e999})",
           // Integers past 64 bits are numbers, which a record may ignore.
           R"({"Other": 18446744073709551616, "Name": "a", "More": -9223372036854775809})",
           R"({"Leaves": [{"Number": 18446744073709551616}]})",
           R"({"Weight": 18446744073709551616})",
           R"({"Other": 01})",
           // The last member of a name counts, and a null one leaves the field as it began.
           R"({"Name": "a", "Name": null, "Weight": 1, "Weight": 2})",
           R"({"Name": 5, "Name": "b"})",
           R"({"Name": "b", "Name": 5})",
           R"({"Top": {"Number": 1}, "Top": {"Flag": true}})",
           R"({"Leaves": [{"Number": "x"}, {"Number": 2}], "Leaves": [{"Number": 3}]})",
           R"({"Leaves": [{"Number": "x"}, tru], "Leaves": []})",
           R"({"Top": 5, "Name": 5})",
           "\xEF\xBB\xBF{\"Name\": \"a\"}",
           R"({"Name": "secret)",
           R"({"Rows": [["\u00e9\ud83c\udf0a"]], "Name": "\ud800"})",
           "{\"Name\": \"\xff\"}",
           R"({"Other": [1 2], "Name": "a"})",
           R"({"Other": [1,], "Name": "a"})",
           R"({"Other": {"a" 1}})",
           R"({"Other": tru, "Top": {"Flag": fals}})",
           R"({"Other": nul})",
           R"({"Name": "a",})",
           R"({"Rows": [["a"}]})",
           R"({"Weight": 1x})",
           R"({"Leaves": [{"Number": 1})",
           "[1, 2",
           "{} {}",
           "[] x",
           "null",
           "",
           Nested(MaxJsonDepth),
           Nested(MaxJsonDepth + 1),
       }) {
    EXPECT_EQ(Outcome([](std::string_view t) { return StreamJsonText<Tree>(t); }, text),
              Outcome(FromJsonText<Tree>, text))
        << text.substr(0, 80);
  }
  // At this depth a reader that recursed without a limit could exhaust the stack before it
  // reported anything.
  EXPECT_THROW(StreamJsonText<Tree>(Nested(100'000)), JsonError);
}

TEST(StreamJsonText, CountsEveryValueAgainstTheBudgetEvenThoseThatItIgnores) {
  // The object, "a", the three arrays, 1, 2, the empty object and its null member's value.
  const std::string text = R"({"Name": "a", "Other": [1, [2]], "Leaves": [{"Number": null}]})";
  // Nine is the exact cost. Four of them lie in "Other", which Tree ignores, so skipping a value
  // does not make it free.
  EXPECT_EQ(StreamJsonText<Tree>(text, {.Values = 9}).Leaves.size(), 1);
  EXPECT_THROW(StreamJsonText<Tree>(text, {.Values = 8}), JsonBudgetError);
  // A byte order mark changes nothing.
  EXPECT_EQ(StreamJsonText<Tree>("\xEF\xBB\xBF" + text, {.Values = 9}).Leaves.size(), 1);
  EXPECT_THROW(StreamJsonText<Tree>("\xEF\xBB\xBF" + text, {.Values = 8}), JsonBudgetError);
}

}  // namespace
}  // namespace Base
