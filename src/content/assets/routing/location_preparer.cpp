/*
 * Writes the priority and the bundle download settings into locations before they are loaded.
 * Initialize builds the list of steps, and Prepare runs them all on one location before it turns
 * to the next. The changes are made in place, on the location objects themselves.
 */
#include "content/assets/routing/location_preparer.h"

#include "content/assets/asset_management_context.h"
#include "content/delivery/request_options.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void AssetBundleRequestOptionsPreparerStep::Prepare(ResourceLocationPreparerData data,
                                                    Vantory::ResourceLocation& location) {
  location.SetPriority(data.Priority);
  for (const Vantory::LocationPtr& dependency : location.Dependencies()) {
    // Recurses with the same data, so dependencies of dependencies are covered too. One without
    // bundle options receives only the priority.
    Prepare(data, *dependency);
    if (const auto options = dependency->Data<Vantory::BundleRequestOptions>()) {
      options->Timeout = data.DownloadTimeoutInSeconds;
      options->RedirectLimit = data.BundleRedirectLimit;
      options->RetryCount = data.BundleRetryCount;
    }
  }
}

void ResourceLocationPreparer::Initialize(const AssetManagementContext& context) {
  _steps = context.CustomResourceLocatationPreparers;
  // Put in front, so that the game's steps run afterwards and can override what it set.
  _steps.insert(_steps.begin(), std::make_shared<AssetBundleRequestOptionsPreparerStep>());
}

void ResourceLocationPreparer::Prepare(ResourceLocationPreparerData data,
                                       const Vantory::LocationList& locations) const {
  // By index, because a step may add to the request.
  for (std::size_t i = 0; i < locations.size(); ++i) {
    for (const auto& step : _steps) step->Prepare(data, *locations[i]);
  }
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
