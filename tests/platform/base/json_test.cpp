/*
 * Writes records to JSON and reads them back, then checks the wording of the errors. Crew and Ship
 * between them nest records in lists, in optionals and directly, and have defaults that are not
 * empty, so that a field left out can be told from one that was cleared.
 */
#include "platform/base/json.h"

#include <gmock/gmock.h>

#include <map>
#include <vector>

namespace Base {
namespace {

struct Crew {
  std::optional<std::string> Name;
  std::int8_t Size = 3;
  std::vector<float> Weights;
  std::map<std::string, bool> Flags;
  TIDEWELL_JSON_RECORD(Name, Size, Weights, Flags)

  bool operator==(const Crew&) const = default;
};

TEST(Json, RecordsRoundTripAndKeepDefaultsForWhatIsMissing) {
  const Crew crew{"潮", -4, {1.5f}, {{"on", true}}};
  EXPECT_EQ(FromJsonText<Crew>(ToJsonText(crew)), crew);
  // The null leaves Size at 3, and the quote and brackets inside the skipped string must not be
  // taken for structure.
  EXPECT_EQ(FromJsonText<Crew>(R"({"Size": null, "Other": ["\"[["]})"), Crew());
}

struct Ship {
  std::string Port = "home";
  std::vector<Crew> Crews;
  Crew Captain;
  std::vector<std::optional<Crew>> Watches;
  TIDEWELL_JSON_RECORD(Port, Crews, Captain, Watches)

  bool operator==(const Ship&) const = default;
};

// Written in pieces, the text is the same as from one tree, and without the fields that are as a
// record starts it reads back the same.
TEST(Json, WritesInPiecesTheSameTextOrOnlyWhatChanged) {
  // The second ship has an empty Port, which differs from "home" and so must be written even in
  // the short form.
  const std::vector<Ship> ships = {
      {},
      {"", {{}, {"\x1f\"", 0, {0.1f, -2}, {{"b", false}, {"a", true}}}}, {"c"}, {Crew()}},
      {"home", {}, {std::nullopt, 3}, {std::nullopt, Crew{"d"}}},
  };
  for (const Ship& ship : ships) {
    EXPECT_EQ(WriteJsonText(ship), ToJsonText(ship));
    const std::string changed = WriteJsonText(ship, JsonFields::Changed);
    EXPECT_EQ(FromJsonText<Ship>(changed), ship) << changed;
    EXPECT_LE(changed.size(), ToJsonText(ship).size());
  }
  EXPECT_EQ(WriteJsonText(Ship(), JsonFields::Changed), "{}");
  // Port, Crews and Captain are as a Ship starts and drop out. The empty watch stays as null,
  // because leaving it out would move the next one up.
  EXPECT_EQ(WriteJsonText(ships[2], JsonFields::Changed), R"({"Watches":[null,{"Name":"d"}]})");
}

TEST(Json, ErrorsGiveKindAndPlaceButNeverTheText) {
  // The word "secret" is planted in the input, and the exact match fails if a message repeats it.
  // Column 257 means that 256 open brackets are accepted, and 128 is one more than Size can hold.
  const std::pair<std::string, std::string> cases[] = {
      {"", "unexpected end of text at line 1, column 1."},
      {"{\n \"Name\": secret}", "invalid syntax at line 2, column 10."},
      {std::string(100'000, '['), "nested too deeply at line 1, column 257."},
      {"[1e999]", "a number is too large."},
      {"\"secret\"", "expected an object at the top level."},
      {R"({"Size": 128})", "expected a whole number in range at \"Size\"."},
      {R"({"Weights": ["secret"]})", "expected a number in range at \"Weights\"."},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([&text = text] { FromJsonText<Crew>(text); },
                testing::ThrowsMessage<JsonError>("JSON error: " + message));
  }
}

}  // namespace
}  // namespace Base
