/*
 * Adds up the download sizes of the bundles that locations depend on, and loads those bundles. The
 * queries by key all run through QuerySize, which turns each key into locations and has
 * CalculateTotalSizeOfDependencies walk their dependencies. A set passed down through these calls
 * remembers what was counted, so a shared bundle adds its size once per query. TryGetSize computes
 * each size and keeps it in one process-wide cache. Downloads do not touch that cache, so sizes
 * stay as first computed until ClearCachedComputedSizes is called.
 */
#include "content/updates/download_utils.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "content/delivery/locators.h"
#include "content/delivery/request_options.h"
#include "content/resources/resource_manager.h"
#include "platform/base/immortal.h"

namespace Vantory {
namespace {

// It holds its keys alive, so that a new object can never be taken for one that was freed.
using SizeCache = std::unordered_map<std::shared_ptr<BundleRequestOptions>, std::int64_t>;

// Created at the first call. Keys compare by address, so two options objects with equal contents
// have separate entries.
SizeCache& CachedComputedSizes() {
  static Base::Immortal<SizeCache> sizes;
  return *sizes;
}

// Null locations add nothing. If two locations both depend on a bundle of size 5, the first adds 5
// and the second 0, because they share the set.
std::int64_t SizeOf(std::span<const LocationPtr> locations, DownloadUtils::LocationSet& counted) {
  std::int64_t total = 0;
  for (const LocationPtr& location : locations) {
    if (location) total += DownloadUtils::CalculateTotalSizeOfDependencies(*location, counted);
  }
  return total;
}

// A list is used as it is, and a single location is viewed as a span of one, without a copy. Only
// a string goes through the catalogs, and an unknown one makes RequireLocations throw, which fails
// the whole query and gives no partial total.
std::int64_t SizeOfKey(const ContentKey& key, DownloadUtils::LocationSet& counted) {
  if (const auto* list = std::get_if<LocationList>(&key)) return SizeOf(*list, counted);
  if (const auto* location = std::get_if<LocationPtr>(&key)) return SizeOf({location, 1}, counted);
  return SizeOf(RequireLocations(std::get<std::string>(key)), counted);
}

Handle<std::int64_t> QuerySize(std::span<const ContentKey> keys) {
  // The body never waits, so it ends before the keys do.
  return RunOperation<std::int64_t>("GetDownloadSize",
                                    [keys](Operation&) -> Base::Task<std::int64_t> {
                                      // One set serves all the keys. With a set for each key, a
                                      // bundle that two keys need would be added twice.
                                      DownloadUtils::LocationSet counted;
                                      std::int64_t total = 0;
                                      for (const ContentKey& key : keys) {
                                        total += SizeOfKey(key, counted);
                                      }
                                      co_return total;
                                    });
}

}  // namespace

Handle<std::int64_t> DownloadUtils::GetDownloadSizeAsync(const ContentKey& key) {
  return QuerySize({&key, 1});
}

Handle<std::int64_t> DownloadUtils::GetDownloadSizeAsync(const std::vector<ContentKey>& keys) {
  return QuerySize(keys);
}

std::int64_t DownloadUtils::GetDownloadSizeAssumeSyncSuccess(const ContentKey& key) {
  return GetDownloadSizeFromHandle(GetDownloadSizeAsync(key));
}

std::int64_t DownloadUtils::GetDownloadSizeAssumeSyncSuccess(const std::vector<ContentKey>& keys) {
  return GetDownloadSizeFromHandle(GetDownloadSizeAsync(keys));
}

std::int64_t DownloadUtils::GetDownloadSizeFromHandle(const Handle<std::int64_t>& handle) {
  // The temporary ScopedHandle lives until the end of this statement, so the number is read before
  // the handle is released.
  return ScopedHandle(handle)->Result();
}

Handle<std::int64_t> DownloadUtils::GetDownloadSizeWithChain(const OperationHandle& dependency,
                                                             ContentKey key) {
  return GetDownloadSizeWithChain(dependency, std::vector<ContentKey>{std::move(key)});
}

Handle<std::int64_t> DownloadUtils::GetDownloadSizeWithChain(const OperationHandle& dependency,
                                                             std::vector<ContentKey> keys) {
  // The lambda owns the keys, because it runs only after the dependency has ended, when the
  // caller's vector may be gone. QuerySize itself merely views them.
  return ChainOperation<std::int64_t>(dependency,
                                      [keys = std::move(keys)] { return QuerySize(keys); });
}

// Visits just what Dependencies() lists: the location's own size is not included. A dependency
// without bundle options enters the set too, but adds 0.
std::int64_t DownloadUtils::CalculateTotalSizeOfDependencies(const ResourceLocation& location,
                                                             LocationSet& counted) {
  std::int64_t total = 0;
  for (const LocationPtr& dependency : location.Dependencies()) {
    // The insertion reports whether the dependency is new. With sizes 3 and 4, and the first
    // already in the set, the total is 4.
    if (counted.insert(dependency).second) total += TryGetSize(*dependency).value_or(0);
  }
  return total;
}

// The cache is keyed by the options object and not by the location, so locations that share one
// also share the size computed for the first of them.
std::optional<std::int64_t> DownloadUtils::TryGetSize(const ResourceLocation& location) {
  const auto options = location.Data<BundleRequestOptions>();
  if (!options) return std::nullopt;
  SizeCache& sizes = CachedComputedSizes();
  if (const auto known = sizes.find(options); known != sizes.end()) return known->second;
  // The size is computed before anything is inserted, so an error in ComputeSize leaves no entry
  // behind and the next call tries again.
  return sizes.emplace(options, options->ComputeSize(location)).first->second;
}

// A size of 0 is taken to mean that no download is needed: sizes 0, 7 and 0 give 2. The sizes come
// from the cache, so a bundle downloaded since its size was computed still counts as missing until
// the cache is cleared.
int DownloadUtils::GetCachedCount(const LocationList& locations) {
  const auto isCached = [](const auto& bundle) { return TryGetSize(*bundle).value_or(0) == 0; };
  return static_cast<int>(std::ranges::count_if(DistinctDependencies(locations), isCached));
}

DownloadUtils::BundlesHandle DownloadUtils::DownloadDependenciesAsync(const LocationPtr& location,
                                                                      bool autoReleaseHandle) {
  return DownloadDependenciesAsync(LocationList{location}, autoReleaseHandle);
}

DownloadUtils::BundlesHandle DownloadUtils::DownloadDependenciesAsync(const LocationList& locations,
                                                                      bool autoReleaseHandle,
                                                                      BundleCallback callback) {
  const BundlesHandle handle = ResourceManager::ProvideResources<BundlePtr>(
      DistinctDependencies(locations), std::move(callback));
  if (autoReleaseHandle) handle.ReleaseWhenDone();
  return handle;
}

std::pair<OperationHandle, std::int64_t> DownloadUtils::DownloadAndGetSizeForDependenciesAsync(
    const LocationPtr& location, bool autoReleaseHandle, BundleCallback callback) {
  return DownloadAndGetSizeForDependenciesAsync(LocationList{location}, autoReleaseHandle,
                                                std::move(callback));
}

std::pair<OperationHandle, std::int64_t> DownloadUtils::DownloadAndGetSizeForDependenciesAsync(
    const LocationList& locations, bool autoReleaseHandle, BundleCallback callback) {
  LocationSet counted;
  // Must come before the download starts, since a size computed for the first time afterwards
  // could miss what this call had to fetch.
  const std::int64_t size = SizeOf(locations, counted);
  return {DownloadDependenciesAsync(locations, autoReleaseHandle, std::move(callback)), size};
}

// Also drops the cache's shared ownership of the options objects. The next query computes each
// size anew.
void DownloadUtils::ClearCachedComputedSizes() { CachedComputedSizes().clear(); }

}  // namespace Vantory
