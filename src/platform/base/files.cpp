/*
 * Reads, writes and replaces files through POSIX calls, and reports failures as an IoError with
 * the path. A FileReplacement writes to a temporary file beside the destination, and Commit closes
 * that file and renames it over the destination, so that readers find either the old content or
 * the new. If Commit does not succeed, the destructor removes the temporary file. ReplaceFile
 * shows the full order: Write, Sync, Commit.
 */
#include "platform/base/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/scope_exit.h"

namespace Base {
namespace {

// The default cause reads errno at the point of the call, so nothing that may change errno should
// come between the failure and this.
[[noreturn]] void ThrowIoError(const char* action, const std::filesystem::path& path,
                               std::error_code cause = {errno, std::generic_category()}) {
  throw IoError(std::string("Could not ") + action + " \"" + path.string() +
                "\": " + cause.message());
}

// Whether a lock failed only because the file system has none, as some network and user-space
// ones do.
bool HasNoLocks(int error) {
  return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

// A new name beside the destination, whose folder is made.
std::filesystem::path PrepareTemporary(const std::filesystem::path& destination) {
  // The process id keeps processes apart and the serial number keeps threads apart. For "a/b.json"
  // the name starts with "a/b.json.", followed by something like "1234-0". Staying in the same
  // folder matters, because a rename cannot cross file systems.
  static std::atomic<unsigned> serial = 0;
  CreateDirectories(destination.parent_path());
  return destination.string() + '.' + std::to_string(::getpid()) + '-' + std::to_string(serial++) +
         std::string(FileReplacement::TemporaryExtension);
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
  std::string bytes;
  std::error_code error;
  // The size is only a hint that saves reallocations. It may be unknown, or the file may grow, and
  // the reading goes on to the end regardless.
  if (const auto size = std::filesystem::file_size(path, error); !error) bytes.reserve(size);
  ReadFileInPieces(path, [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

void ReadFileInPieces(const std::filesystem::path& path,
                      const std::function<void(std::string_view)>& take) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) ThrowIoError("read", path);
  // Closes the file also when `take` throws.
  const ScopeExit closeFile([descriptor] { ::close(descriptor); });

  for (char block[1 << 16];;) {
    const ssize_t count = TEMP_FAILURE_RETRY(::read(descriptor, block, sizeof block));
    if (count < 0) ThrowIoError("read", path);
    if (count == 0) return;
    // The block is used again for the next piece, so `take` must copy what it wants to keep.
    take({block, static_cast<std::size_t>(count)});
  }
}

void CreateDirectories(const std::filesystem::path& path) {
  std::error_code error;
  // A bare file name has an empty parent path, and there is no folder to make for it.
  if (!path.empty()) std::filesystem::create_directories(path, error);
  if (error) ThrowIoError("create the folder", path, error);
}

std::uint64_t AvailableSpace(const std::filesystem::path& path) {
  std::filesystem::path existing = path;
  std::error_code error;
  // Climbs to the nearest folder that exists, since the path may not have been made yet. For
  // "a/b/c" with only "a" there, the answer is for "a"; a relative path of which nothing exists
  // ends at the current folder.
  while (!existing.empty() && !std::filesystem::exists(existing, error)) {
    existing = existing.parent_path();
  }
  const std::filesystem::space_info space =
      std::filesystem::space(existing.empty() ? "." : existing, error);
  if (error) ThrowIoError("learn the free space of", path, error);
  return space.available;
}

OutputFile::OutputFile(std::filesystem::path path, bool isExclusive)
    : _path(std::move(path)),
      _descriptor(::open(_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)) {
  if (_descriptor < 0) ThrowIoError("write", _path);
  // The destructor does not run when a constructor throws, so the descriptor is closed here. The
  // cause is already captured by then, because closing may change errno.
  const auto fail = [this](std::error_code cause) {
    ::close(_descriptor);
    ThrowIoError("write", _path, cause);
  };
  struct stat status {};
  if (::fstat(_descriptor, &status) != 0) fail({errno, std::generic_category()});
  // Pipes and devices are written as they are, without a lock or a truncation.
  if (!S_ISREG(status.st_mode)) return;
  // The lock comes before the truncation, so that a file that is being written loses nothing.
  if (isExclusive && ::flock(_descriptor, LOCK_EX | LOCK_NB) != 0 && !HasNoLocks(errno)) {
    // This error means that another open file holds the lock, which is reported as busy.
    fail(errno == EWOULDBLOCK ? std::make_error_code(std::errc::device_or_resource_busy)
                              : std::error_code(errno, std::generic_category()));
  }
  // A file that is empty already is left alone: some file systems take the truncation for the
  // rewrite of a file in place, and then write all of it to the disk when it is closed.
  if (status.st_size != 0 && ::ftruncate(_descriptor, 0) != 0) {
    fail({errno, std::generic_category()});
  }
}

OutputFile::~OutputFile() {
  if (_descriptor >= 0) ::close(_descriptor);
}

void OutputFile::Write(std::string_view bytes) {
  // The system may take fewer bytes than it is offered, so the rest is offered again.
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(_descriptor, bytes.data(), bytes.size()));
    if (count < 0) ThrowIoError("write", _path);
    bytes.remove_prefix(count);
  }
}

void OutputFile::Sync() {
  if (::fdatasync(_descriptor) != 0) ThrowIoError("write", _path);
}

void OutputFile::Close() {
  // The descriptor is given up before the result is known, so that the destructor does not close
  // it a second time. Some file systems report a failed write only at this point.
  if (::close(std::exchange(_descriptor, -1)) != 0) ThrowIoError("write", _path);
}

void FileReplacement::RemoveLeftovers(const std::filesystem::path& folder) {
  std::error_code error;
  // Errors are not reported: a missing folder means no work, and a failed step ends the walk.
  for (std::filesystem::recursive_directory_iterator entry(folder, error), end;
       !error && entry != end; entry.increment(error)) {
    // Goes by the extension alone, so it belongs at a time when no replacement in the folder is
    // under way.
    if (entry->path().extension() == TemporaryExtension) ::unlink(entry->path().c_str());
  }
}

// The temporary name is made from `_destination`, so that member has to be declared before
// `_temporary`.
FileReplacement::FileReplacement(std::filesystem::path destination)
    : _destination(std::move(destination)), _temporary(PrepareTemporary(_destination)) {}

FileReplacement::~FileReplacement() {
  if (!_isCommitted) ::unlink(_temporary.Path().c_str());
}

void FileReplacement::Commit() {
  // Closing comes first, so that a write error that shows up late leaves the destination
  // untouched.
  _temporary.Close();
  _isCommitted = ::rename(_temporary.Path().c_str(), _destination.c_str()) == 0;
  if (!_isCommitted) ThrowIoError("replace", _destination);
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  FileReplacement file(path);
  file.Write(bytes);
  // Without this, a power cut after the rename could leave the new name on a file whose bytes
  // never reached the disk.
  file.Sync();
  file.Commit();
}

bool IsSafeFileName(std::string_view name) {
  // The parameter is unsigned so that the bytes of UTF-8 text above 127 do not pass for control
  // characters. A backslash is refused as well, though POSIX allows it in a name.
  const auto isUnsafe = [](unsigned char c) { return c < ' ' || c == '/' || c == '\\'; };
  return !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, isUnsafe);
}

std::string JoinPath(std::string_view base, std::string_view name) {
  std::string path(base);
  // "a" and "a/" both give "a/b" for the name "b", and an empty base gives just "b". Unlike the /
  // of std::filesystem, a name that starts with a slash does not replace the base.
  if (!base.empty() && !base.ends_with('/') && !base.ends_with('\\')) path += '/';
  return path.append(name);
}

}  // namespace Base
