#include "platform/base/zip_archive.h"

#include <gmock/gmock.h>

#include <cstdint>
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

}  // namespace
}  // namespace Base
