#include "content/updates/clear_outdated_bundle_cache.h"

#include "content/delivery/content_paths.h"
#include "platform/base/errors.h"

namespace Vantory {

Base::Task<std::vector<ResourceOptionData>> GetAllBundleResourceOptionsOperation::Execute() {
  if (!_resourceLocator) throw Base::NullReferenceError("There is no locator to list.");
  std::vector<ResourceOptionData> bundles;
  for (const LocationPtr& location : _resourceLocator->AllDependencies()) {
    if (auto options = location->Data<BundleRequestOptions>()) {
      bundles.emplace_back(location, std::move(options));
    }
  }
  co_return bundles;
}

Base::Task<int> ClearOutdatedBundleCache::Execute() {
  const auto listing = StartOperation<GetAllBundleResourceOptionsOperation>(_locator);
  co_await WaitFor(listing);
  if (!listing.Succeeded()) {
    throw Base::ApplicationError("Could not get all the AssetBundle Request options");
  }

  std::vector<BundleVersion> current;
  for (const ResourceOptionData& bundle : listing.Result()) {
    if (const auto hash = Hash128::Parse(bundle.Hash())) {
      current.push_back({FileStemOf(bundle.Location()->ResolvedId()), *hash});
    }
  }
  const BundleCache cache = BundleCache::Default();
  int cleared = 0;
  co_await InBackground([&] {
    for (const BundleVersion& keep : current) {
      cleared += cache.ClearOtherVersions(keep.Name, keep.Hash);
    }
  });
  co_return cleared;
}

}  // namespace Vantory
