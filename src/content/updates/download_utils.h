#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "content/delivery/bundle_resource.h"
#include "content/resources/operation_handle.h"
#include "content/resources/resource_location.h"

namespace Vantory {

// A key to look up in the catalogs, or locations that stand for themselves.
using ContentKey = std::variant<std::string, LocationPtr, LocationList>;

// Download sizes that are known at once, and downloads of what locations depend on. A bundle's size
// is computed once: it stays the same, even after its download, until ClearCachedComputedSizes. No
// size query uses the network. Main thread only.
class DownloadUtils {
 public:
  using BundleCallback = std::function<void(const BundlePtr&)>;
  using BundlesHandle = Handle<std::vector<BundlePtr>>;
  using LocationSet = std::unordered_set<LocationPtr>;

  // Done at once. A bundle that several keys need counts once. It fails for an unknown key.
  static Handle<std::int64_t> GetDownloadSizeAsync(const ContentKey& key);
  static Handle<std::int64_t> GetDownloadSizeAsync(const std::vector<ContentKey>& keys);

  // The same as a number, which is 0 for a failure.
  static std::int64_t GetDownloadSizeAssumeSyncSuccess(const ContentKey& key);
  static std::int64_t GetDownloadSizeAssumeSyncSuccess(const std::vector<ContentKey>& keys);

  // The result, or 0 for a failure. Releases the handle.
  static std::int64_t GetDownloadSizeFromHandle(const Handle<std::int64_t>& handle);

  // Asks once the dependency has ended. The caller keeps its handle to that.
  static Handle<std::int64_t> GetDownloadSizeWithChain(const OperationHandle& dependency,
                                                       ContentKey key);
  static Handle<std::int64_t> GetDownloadSizeWithChain(const OperationHandle& dependency,
                                                       std::vector<ContentKey> keys);

  // The size of those of its dependencies that are not yet in the set, to which they are added.
  static std::int64_t CalculateTotalSizeOfDependencies(const ResourceLocation& location,
                                                       LocationSet& counted);

  // Nothing for a location that is not a bundle's.
  static std::optional<std::int64_t> TryGetSize(const ResourceLocation& location);

  // How many of their distinct dependencies need no download.
  static int GetCachedCount(const LocationList& locations);

  // Loads each bundle that they depend on, and calls back for each as it loads; for one that is
  // loaded already, before this returns. With `autoReleaseHandle` see ReleaseWhenDone.
  static BundlesHandle DownloadDependenciesAsync(const LocationPtr& location,
                                                 bool autoReleaseHandle);
  static BundlesHandle DownloadDependenciesAsync(const LocationList& locations,
                                                 bool autoReleaseHandle,
                                                 BundleCallback callback = nullptr);

  // The same, with the size that it had to download.
  static std::pair<OperationHandle, std::int64_t> DownloadAndGetSizeForDependenciesAsync(
      const LocationPtr& location, bool autoReleaseHandle, BundleCallback callback = nullptr);
  static std::pair<OperationHandle, std::int64_t> DownloadAndGetSizeForDependenciesAsync(
      const LocationList& locations, bool autoReleaseHandle, BundleCallback callback = nullptr);

  static void ClearCachedComputedSizes();
};

}  // namespace Vantory
