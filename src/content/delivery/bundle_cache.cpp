/*
 * Stores each bundle version as a file named by its hash, in a folder named after the bundle, so
 * the path alone says what the contents must be. A download is hashed while it is written and gets
 * that path only when its size and hash agree. Files in use are counted in one table for the whole
 * process, which KeepInUse fills and ClearAllBut consults under the same lock. ClearOtherVersions
 * and ClearAll do not consult it, so their callers must know what is in use.
 */
#include "content/delivery/bundle_cache.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

#include "content/delivery/content_paths.h"
#include "content/resources/resource_provider.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/immortal.h"

namespace Vantory {
namespace {

namespace fs = std::filesystem;

bool HasSize(const fs::path& file, std::int64_t size) {
  std::error_code error;
  // On failure file_size returns the largest unsigned value and sets the error. The comparison is
  // by value across signedness, so a negative size matches no file.
  return std::cmp_equal(fs::file_size(file, error), size) && !error;
}

// Hashes the bytes as they arrive, so that the finished file need not be read back.
class VerifyingSink final : public Engine::IDownloadSink {
 public:
  VerifyingSink(fs::path destination, BundleVersion expected)
      : _destination(std::move(destination)), _expected(std::move(expected)) {}

  void Write(std::string_view bytes) override {
    if (!_file) _file.emplace(_destination);
    _file->Write(bytes);
    _hash.Update(bytes);
    _size += bytes.size();
  }

  // Not synced: a file that a loss of power spoils fails its check when it is next loaded.
  void Finish() override {
    // A download that brought no bytes has no file and fails here too, even if the expected size
    // is 0.
    if (!_file || _size != _expected.Size || Hash128::Of(_hash.Finish()) != _expected.Hash) {
      throw Base::FormatError("The bundle does not have the size and hash that its catalog gives");
    }
    _file->Commit();
    // Must follow Commit, which puts the file at the destination.
    ProviderUtils::MarkFileNoBackup(_destination.native());
  }

 private:
  fs::path _destination;
  BundleVersion _expected;
  std::optional<Base::FileReplacement> _file;
  Base::Sha256 _hash;
  std::int64_t _size = 0;
};

// How many hold each file that is in use.
struct FilesInUse {
  std::mutex Mutex;
  std::map<fs::path, int> Holders;
};

// Shared by all caches, because KeepInUse is static and knows only a path.
FilesInUse& TheFilesInUse() {
  static Base::Immortal<FilesInUse> files;
  return *files;
}

}  // namespace

bool IsIntact(const fs::path& file, const BundleVersion& version) {
  // The cheap test comes first and spares hashing a file of the wrong length.
  if (!HasSize(file, version.Size)) return false;
  Base::Sha256 hash;
  try {
    Base::ReadFileInPieces(file, [&](std::string_view piece) { hash.Update(piece); });
  } catch (const Base::IoError&) {
    // A file that cannot be read counts as damaged, not as an error for the caller.
    return false;
  }
  return Hash128::Of(hash.Finish()) == version.Hash;
}

BundleCache BundleCache::Default() { return BundleCache(ContentPaths::CachePath() / "bundles"); }

fs::path BundleCache::PathOf(const BundleVersion& version) const {
  return FolderOf(version.Name) / version.Hash.ToString();
}

bool BundleCache::Contains(const BundleVersion& version) const {
  return HasSize(PathOf(version), version.Size);
}

bool BundleCache::Verify(const BundleVersion& version) const {
  if (IsIntact(PathOf(version), version)) return true;
  std::error_code ignored;
  // A failed removal changes nothing for the caller, who gets false either way.
  fs::remove(PathOf(version), ignored);
  return false;
}

std::shared_ptr<Engine::IDownloadSink> BundleCache::NewDownload(
    const BundleVersion& version) const {
  return std::make_shared<VerifyingSink>(PathOf(version), version);
}

bool BundleCache::ClearOtherVersions(std::string_view name, Hash128 keep) const {
  bool clearedAny = false;
  std::error_code ignored;
  // A folder that does not exist gives an empty range, so a bundle that was never cached returns
  // false.
  for (const auto& entry : fs::directory_iterator(FolderOf(name), ignored)) {
    // A file that is not named by a hash is a download under way.
    const auto version = Hash128::Parse(entry.path().filename().native());
    if (version && *version != keep) clearedAny |= fs::remove(entry.path(), ignored);
  }
  return clearedAny;
}

std::shared_ptr<const void> BundleCache::KeepInUse(const fs::path& file) {
  FilesInUse& inUse = TheFilesInUse();
  const std::lock_guard lock(inUse.Mutex);
  // Paths are compared as they are spelled, not by the file that they lead to, so pass one that
  // PathOf gave for the same root.
  ++inUse.Holders[file];
  // The result owns no memory; it points at the table just to be non-null, and its deleter lowers
  // the count. Two calls for one file count 2, and the file is free once both results and all
  // their copies are gone.
  return std::shared_ptr<const void>(&inUse, [file](const void*) {
    FilesInUse& inUse = TheFilesInUse();
    const std::lock_guard lock(inUse.Mutex);
    // Erased at zero because ClearAllBut looks for the entry and not at its count.
    if (const auto held = inUse.Holders.find(file); --held->second == 0) inUse.Holders.erase(held);
  });
}

int BundleCache::ClearAllBut(const std::vector<BundleVersion>& named) const {
  std::set<fs::path> kept;
  for (const BundleVersion& version : named) {
    // PathOf would throw for an unsafe name and end the whole clearing. Such a name can have no
    // file here, so it is passed over.
    if (Base::IsSafeFileName(version.Name)) kept.insert(PathOf(version));
  }
  int cleared = 0;
  std::error_code ignored;
  for (const auto& folder : fs::directory_iterator(_root, ignored)) {
    for (const auto& entry : fs::directory_iterator(folder.path(), ignored)) {
      // A file that is not named by a hash is a download under way.
      if (!Hash128::Parse(entry.path().filename().native()) || kept.contains(entry.path())) {
        continue;
      }
      FilesInUse& inUse = TheFilesInUse();
      // Held over both the check and the removal, so that KeepInUse cannot register the file
      // between them. It is taken anew for each file, which keeps the wait of other threads short.
      const std::lock_guard lock(inUse.Mutex);
      if (!inUse.Holders.contains(entry.path())) cleared += fs::remove(entry.path(), ignored);
    }
    // Only once it is empty.
    fs::remove(folder.path(), ignored);
  }
  return cleared;
}

void BundleCache::ClearAll() const {
  std::error_code error;
  // Removes the root folder as well. A root that does not exist is no error, so clearing twice
  // succeeds.
  fs::remove_all(_root, error);
  if (error) throw Base::IoError("Could not clear \"" + _root.string() + "\": " + error.message());
}

fs::path BundleCache::FolderOf(std::string_view name) const {
  // Every path to a bundle is built through here, so this one check covers them all. Without it
  // ".." would lead out of the root, and an absolute name would replace the root altogether.
  if (!Base::IsSafeFileName(name)) {
    throw std::invalid_argument("\"" + std::string(name) + "\" cannot be a bundle's name.");
  }
  return _root / name;
}

}  // namespace Vantory
