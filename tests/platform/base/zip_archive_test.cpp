#include "platform/base/zip_archive.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "support/temp_dir.h"

namespace Base {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

std::string LittleEndian(std::uint64_t value, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// An end record of the directory, on the first disk.
std::string EndRecord(std::uint64_t entries, std::uint64_t size, std::uint64_t offset) {
  return "PK\5\6" + LittleEndian(0, 4) + LittleEndian(entries, 2) + LittleEndian(entries, 2) +
         LittleEndian(size, 4) + LittleEndian(offset, 4) + LittleEndian(0, 2);
}

std::vector<ZipEntry> ManyEntries(int count) {
  std::vector<ZipEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back({"Bytes/" + std::to_string(i), "x"});
  return entries;
}

// A record inside an entry's data is not the end of the archive unless it could be: its directory
// would lie before it.
TEST(ZipArchive, ReadsWhatItsEndRecordNamesThoughItsDataHoldsOthers) {
  const std::string padding(1000, 'p');
  const std::string stray = padding + EndRecord(20'000, 1 << 20, 0x7FFFFFFF) + padding;
  const std::string inner = MakeZip(ManyEntries(12'000), /*compressed=*/false);
  const std::vector<ZipEntry> cases[] = {
      {{"Bytes/stray", stray}},
      {{"Bytes/first", "one"}, {"Bytes/stray", stray}, {"Bytes/last", "two"}},
      {{"Bytes/inner.zip", inner}},
  };
  const Testing::TempDir dir;
  for (const std::vector<ZipEntry>& entries : cases) {
    ReplaceFile(dir / "archive", MakeZip(entries, /*compressed=*/false));
    const ZipArchive archive(dir / "archive");
    for (const ZipEntry& entry : entries) EXPECT_EQ(archive.Read(entry.Name), entry.Bytes);
  }
}

// The library searches the last 65,578 bytes, and reads the directory of every record it finds.
TEST(ZipArchive, RefusesEveryRecordThatTheLibraryWouldTakeForTheEndOnceAndForAll) {
  const std::string empty = EndRecord(0, 0, 0);
  std::string farBack = EndRecord(20'000, 0, 0);
  farBack += std::string(65'578 - farBack.size() - empty.size(), '\0') + empty;
  const std::string directory = MakeZip(ManyEntries(12'000), /*compressed=*/false);
  const std::string threeEnds =
      directory + directory.substr(directory.size() - 22) + directory.substr(directory.size() - 22);
  const std::pair<std::string, std::string> cases[] = {
      {farBack, "more than 16384 entries or 4 MiB."},
      {threeEnds, "twice over, in all the directories that its end records name."},
  };
  const Testing::TempDir dir;
  for (const auto& [bytes, refusal] : cases) {
    ReplaceFile(dir / "archive", bytes);
    const ZipArchive archive(dir / "archive");
    const auto refused = ThrowsMessage<FormatError>(HasSubstr(refusal));
    EXPECT_THAT([&] { archive.Contains("Bytes/0"); }, refused);
    // Not read again.
    ReplaceFile(dir / "archive", directory);
    EXPECT_THAT([&] { archive.Contains("Bytes/0"); }, refused);
    EXPECT_TRUE(ZipArchive(dir / "archive").Contains("Bytes/0"));
  }
}

// An archive of one stored entry, which its directory names `count` times, each record carrying
// `extraFields` empty extra fields.
std::string ArchiveOfManyRecords(int count, int extraFields) {
  std::string extras;
  for (int i = 0; i < extraFields; ++i) extras += LittleEndian(0xCAFE, 2) + LittleEndian(0, 2);
  const std::string data = "x";
  const std::string common = LittleEndian(20, 2) + LittleEndian(0, 2) + LittleEndian(0, 2) +
                             LittleEndian(0, 4) + LittleEndian(0x8CDC1683, 4) +  // Its CRC.
                             LittleEndian(data.size(), 4) + LittleEndian(data.size(), 4);
  const std::string local =
      "PK\3\4" + common + LittleEndian(1, 2) + LittleEndian(0, 2) + "x" + data;
  std::string directory;
  for (int i = 0; i < count; ++i) {
    const std::string name = "Bytes/" + std::to_string(i);
    directory += "PK\1\2" + LittleEndian(20, 2) + common + LittleEndian(name.size(), 2) +
                 LittleEndian(extras.size(), 2) + LittleEndian(0, 2) + LittleEndian(0, 2) +
                 LittleEndian(0, 2) + LittleEndian(0, 4) + LittleEndian(0, 4) + name + extras;
  }
  return local + directory + EndRecord(count, directory.size(), local.size());
}

// Each directory is within its bounds, but the library keeps every extra field as well.
TEST(ZipArchive, TheDirectoriesOfAllOpenArchivesStayWithinTheirBudgetWithTheirExtraFields) {
  const Testing::TempDir dir;
  ReplaceFile(dir / "plain", ArchiveOfManyRecords(15'000, 0));
  ReplaceFile(dir / "extra", ArchiveOfManyRecords(15'000, 52));
  ASSERT_LE(std::filesystem::file_size(dir / "extra"), MaxZipDirectorySize);
  std::vector<std::unique_ptr<ZipArchive>> plain;
  for (int i = 0; i < 4; ++i) {
    plain.push_back(std::make_unique<ZipArchive>(dir / "plain"));
    EXPECT_TRUE(plain.back()->Contains("Bytes/14999"));
  }
  auto first = std::make_optional<ZipArchive>(dir / "extra");
  EXPECT_EQ(first->Read("Bytes/0"), "x");
  const ZipArchive second(dir / "extra");
  const auto overBudget = ThrowsMessage<BudgetError>(
      HasSubstr("would take the directories of the open archives over their budget of 64 MiB."));
  EXPECT_THAT([&] { second.Contains("Bytes/0"); }, overBudget);
  EXPECT_THAT([&] { second.Contains("Bytes/0"); }, overBudget);
  // Not remembered: the room comes back with the first archive.
  first.reset();
  EXPECT_EQ(second.Read("Bytes/14999"), "x");
}

}  // namespace
}  // namespace Base
