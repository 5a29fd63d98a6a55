#include "platform/base/json_stream.h"

#include <gtest/gtest.h>

namespace Base {
namespace {

struct Leaf {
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
std::string Outcome(Tree (*read)(std::string_view), std::string_view text) {
  try {
    return ToJsonText(read(text));
  } catch (const JsonError& error) {
    return error.what();
  }
}

TEST(StreamJsonText, AgreesWithFromJsonText) {
  for (const std::string_view text : {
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
           R"({"Name": "secret)",
           "{} {}",
           "null",
           "",
       }) {
    EXPECT_EQ(Outcome(StreamJsonText<Tree>, text), Outcome(FromJsonText<Tree>, text)) << text;
  }
  EXPECT_THROW(
      StreamJsonText<Tree>("{\"Other\":" + std::string(300, '[') + std::string(300, ']') + "}"),
      JsonError);
}

}  // namespace
}  // namespace Base
