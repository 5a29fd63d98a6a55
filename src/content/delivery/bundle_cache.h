#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/delivery/hash128.h"
#include "platform/engine/web_request.h"

namespace Vantory {

// One version of a bundle, and what its file must be like.
struct BundleVersion {
  std::string Name;
  Hash128 Hash;
  std::int64_t Size = 0;
};

// Whether the file can be read and is that very version. It reads the whole file, so keep it off
// the main thread.
bool IsIntact(const std::filesystem::path& file, const BundleVersion& version);

// Keeps verified bundles on disk, one file for each name and hash. It has no state but its folder,
// so it is safe from any thread. A name that could leave the folder raises std::invalid_argument.
class BundleCache {
 public:
  // The application's cache, in the content cache folder. Main thread only.
  static BundleCache Default();

  explicit BundleCache(std::filesystem::path root) : _root(std::move(root)) {}

  const std::filesystem::path& RootPath() const { return _root; }

  // Where the version is kept, whether it is cached or not.
  std::filesystem::path PathOf(const BundleVersion& version) const;

  // Whether it has a file of the right size. The file is not read.
  bool Contains(const BundleVersion& version) const;

  // Whether it has the version intact. A damaged file is removed. See IsIntact.
  bool Verify(const BundleVersion& version) const;

  // Takes a download, and puts it into the cache only if its size and hash are right. It opens no
  // file before the first byte.
  std::shared_ptr<Engine::IDownloadSink> NewDownload(const BundleVersion& version) const;

  // Removes every other version of the bundle. Returns whether there was one.
  bool ClearOtherVersions(std::string_view name, Hash128 keep) const;

  // Keeps the file from ClearAllBut for as long as the result is held: a bundle that is loaded, or
  // being fetched or opened, is in use.
  static std::shared_ptr<const void> KeepInUse(const std::filesystem::path& file);

  // Removes every cached version that is none of these and is not in use, with the folders that it
  // empties, and leaves downloads under way alone. Returns how many it removed.
  int ClearAllBut(const std::vector<BundleVersion>& named) const;

  // Raises an IoError when something could not be removed.
  void ClearAll() const;

 private:
  std::filesystem::path FolderOf(std::string_view name) const;

  std::filesystem::path _root;
};

}  // namespace Vantory
