#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "content/assets/lifecycle.h"
#include "content/resources/resource_location.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

struct ResourceLocationPreparerData {
  Vantory::ResourcePriority Priority = Vantory::ResourcePriority::Low;
  int BundleRetryCount = 0;
  int BundleRedirectLimit = 0;
  int DownloadTimeoutInSeconds = 0;
};

// Adjusts each location of a request before anything is loaded. Called on the main thread.
class IResourceLocationPreparerStep {
 public:
  virtual ~IResourceLocationPreparerStep() = default;

  virtual void Prepare(ResourceLocationPreparerData data, Vantory::ResourceLocation& location) = 0;
};

// Gives the priority to the location and to all that it depends on, and the rest to its bundles.
class AssetBundleRequestOptionsPreparerStep final : public IResourceLocationPreparerStep {
 public:
  void Prepare(ResourceLocationPreparerData data, Vantory::ResourceLocation& location) override;
};

// Runs the built-in step, and then the game's, on one location after another.
class ResourceLocationPreparer final : public IAssetSystemInitializable {
 public:
  void Initialize(const AssetManagementContext& context) override;

  void PrepareResourceLocations(ResourceLocationPreparerData data,
                                const std::same_as<Vantory::LocationList> auto&... lists) const {
    (Prepare(data, lists), ...);
  }

 private:
  void Prepare(ResourceLocationPreparerData data, const Vantory::LocationList& locations) const;

  std::vector<std::shared_ptr<IResourceLocationPreparerStep>> _steps;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
