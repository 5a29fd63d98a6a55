/*
 * Copies the default bundle cache's root path on the first call, and returns a reference to that
 * one copy from then on.
 */
#include "content/assets/caching/catalog_utils.h"

#include "content/delivery/bundle_cache.h"
#include "platform/base/immortal.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

const std::filesystem::path& CacheLocationProvider::CacheLocationRoot() {
  static Base::Immortal<std::filesystem::path> root(Vantory::BundleCache::Default().RootPath());
  return *root;
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
