#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Base {

// An entry is read into memory whole, and a small file can inflate a thousandfold.
inline constexpr std::size_t MaxZipEntrySize = 256 << 20;

// The directory of an archive is held in memory, at several times its size in the file, for as
// long as the archive is open: these bound it before it is read.
inline constexpr std::uint64_t MaxZipEntries = 16384;
inline constexpr std::uint64_t MaxZipDirectorySize = 4 << 20;

// What the directories of all open archives may take in memory together, their entries' extra
// fields included. A directory is open from the first call on its archive until the archive goes.
inline constexpr std::int64_t MaxOpenZipDirectoriesMemory = std::int64_t{64} << 20;

struct ZipEntry {
  std::string Name;
  std::string Bytes;
};

// The bytes of a ZIP file with these entries. The same entries always give the same bytes. Raises a
// FormatError when a name is repeated or an entry is too large.
std::string MakeZip(std::span<const ZipEntry> entries, bool compressed);

// Reads a ZIP file. Its directory is kept in memory, and the file is open only during a call, so
// any number of archives can be held. A file that cannot be read raises an IoError, and one that is
// damaged, or whose directory has more than MaxZipEntries entries or MaxZipDirectorySize bytes, a
// FormatError, as does one whose end records name more than twice that in all. A file that is
// refused is refused again at every call, without being read. Safe from any thread.
class ZipArchive {
 public:
  // Does not touch the file yet.
  explicit ZipArchive(std::filesystem::path file);
  ~ZipArchive();

  bool Contains(const std::string& name) const;

  // The size that the directory states for the entry, which Read holds it to. Raises a FormatError
  // when there is no such entry.
  std::uint64_t SizeOf(const std::string& name) const;

  // Raises a FormatError when there is no such entry, or it is too large or longer than it states.
  std::string Read(const std::string& name) const;

 private:
  class Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace Base
