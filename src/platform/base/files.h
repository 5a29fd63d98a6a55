#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Files and paths. Every failure raises an IoError that names the path. Safe from any thread.
namespace Base {

std::string ReadFile(const std::filesystem::path& path);

// Hands the file over piece by piece, so that it is never in memory whole.
void ReadFileInPieces(const std::filesystem::path& path,
                      const std::function<void(std::string_view)>& take);

// Makes the folder and those above it, where they are missing.
void CreateDirectories(const std::filesystem::path& path);

// The bytes that may still be written to the file system that holds the path, or its nearest
// folder that exists.
std::uint64_t AvailableSpace(const std::filesystem::path& path);

// A file that is written as it grows. Nothing is buffered, so what was written survives a kill.
class OutputFile {
 public:
  // Makes the file, or empties it. When `isExclusive`, it fails while another exclusive OutputFile,
  // of this process or another, is writing the file, and that one loses nothing; on a file system
  // without locks it is not exclusive.
  explicit OutputFile(std::filesystem::path path, bool isExclusive = false);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  const std::filesystem::path& Path() const { return _path; }

  void Write(std::string_view bytes);

  // Waits until what was written is on the disk, so that it also survives a loss of power.
  void Sync();

  // Unlike the destructor, this reports a write that turns out to have failed.
  void Close();

 private:
  std::filesystem::path _path;
  int _descriptor;
};

// Writes a file under a temporary name beside its destination and renames it into place, so that
// whoever looks, even after a kill, finds the old file or the whole new one.
class FileReplacement {
 public:
  // The end of a temporary file's name. One that is found at start-up was left by a kill.
  static constexpr std::string_view TemporaryExtension = ".tmp";

  // Removes the temporary files in and below the folder, as far as it can. Never fails.
  static void RemoveLeftovers(const std::filesystem::path& folder);

  // Also makes the destination's folder.
  explicit FileReplacement(std::filesystem::path destination);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Removes the temporary file unless it was committed.
  ~FileReplacement();

  // These two are OutputFile's.
  void Write(std::string_view bytes) { _temporary.Write(bytes); }
  void Sync() { _temporary.Sync(); }

  void Commit();

 private:
  std::filesystem::path _destination;
  OutputFile _temporary;
  bool _isCommitted = false;
};

// Replaces the whole file, through a synced FileReplacement.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Whether the name can only mean one entry directly inside a folder.
bool IsSafeFileName(std::string_view name);

// Joins two pieces of a path or URL, with a slash unless the first is empty or ends in a separator.
std::string JoinPath(std::string_view base, std::string_view name);

}  // namespace Base
