/*
 * Saves preferences to a file in a temporary directory and loads them again, as a new start would.
 * Damaged files must leave the defaults in force and give one warning.
 */
#include "platform/engine/preferences.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

TEST(Preferences, LastFromOneStartToTheNext) {
  const Testing::TempDir dir;
  Preferences::Load(dir / "preferences.json");
  Preferences::SetInt("changes kind", 1);
  // A key has one kind at a time: the string replaces the integer, so GetInt later gives its
  // default of -1.
  Preferences::SetString("changes kind", "潮");
  Preferences::SetInt("stays", 2);
  Preferences::SetInt("goes", 3);
  Preferences::DeleteKey("goes");

  // Loading the same path again drops what is in memory, so the values below come from the file.
  Preferences::Load(dir / "preferences.json");
  EXPECT_EQ(Preferences::GetString("changes kind"), "潮");
  EXPECT_EQ(Preferences::GetInt("changes kind", -1), -1);
  EXPECT_EQ(Preferences::GetInt("stays"), 2);
  EXPECT_FALSE(Preferences::HasKey("goes"));
}

TEST(Preferences, ADamagedFileGivesDefaults) {
  const Testing::TempDir dir;
  for (const char* text :
       {"", "{\"Integers\": {\"a\": 1", "[]", R"({"Integers": {"a": 1, "b": ""}})"}) {
    const Testing::ConsoleCapture console;
    Base::ReplaceFile(dir / "preferences.json", text);
    Preferences::Load(dir / "preferences.json");
    // The last text holds a sound "a" beside a bad "b", and still "a" is not taken: one bad value
    // discards the whole file.
    EXPECT_EQ(Preferences::GetInt("a", 7), 7) << text;
    EXPECT_EQ(console.Messages(LogType::Warning).size(), 1u) << text;
  }
}

}  // namespace
}  // namespace Engine
