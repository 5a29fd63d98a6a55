/*
 * Replaces, reads and names files in a temporary folder, checking what is left on disk and what an
 * error says.
 */
#include "platform/base/files.h"

#include <gmock/gmock.h>

#include "platform/base/errors.h"
#include "support/temp_dir.h"

namespace Base {
namespace {

TEST(FileReplacement, ChangesNothingUntilCommittedAndLeavesNothingBehind) {
  const Testing::TempDir dir;
  const auto file = dir / "new/file";
  ReplaceFile(file, "old");
  {
    // Dropped without a commit, so the old content must survive and the count below must find no
    // second file.
    FileReplacement abandoned(file);
    abandoned.Write("half");
    EXPECT_EQ(ReadFile(file), "old");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "new"), {}), 1);
  ReplaceFile(file, "new");
  EXPECT_EQ(ReadFile(file), "new");
}

TEST(Files, AFailureNamesThePath) {
  const Testing::TempDir dir;
  ReplaceFile(dir / "plain", "");
  const auto namesIt = testing::ThrowsMessage<IoError>(testing::HasSubstr(dir / "plain"));
  // "plain" is a file and cannot serve as the folder of "below".
  EXPECT_THAT([&] { ReplaceFile(dir / "plain/below", ""); }, namesIt);
  EXPECT_THAT([&] { ReadFile(dir / "plain.missing"); }, namesIt);
}

TEST(Files, ASafeNameCannotLeaveItsFolder) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the text after the embedded null, which would otherwise end the name at
  // "..".
  for (const std::string_view name :
       {""sv, "."sv, ".."sv, "../a"sv, "a/b"sv, "a\\b"sv, "..\0a"sv}) {
    EXPECT_FALSE(IsSafeFileName(name)) << name;
  }
  EXPECT_TRUE(IsSafeFileName("潮..a.bundle"));
}

}  // namespace
}  // namespace Base
