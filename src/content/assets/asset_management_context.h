#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

class IAssetCacheController;
class IAssetCatalogVersionUpdateModule;
class IAssetPreloadController;
class IAssetSystemObserver;
class IBackgroundDownloadBatcher;
class IResourceLocationPreparerStep;

// The game's settings for the asset system. Read on the main thread.
class IAssetSystemNvsContext {
 public:
  virtual ~IAssetSystemNvsContext() = default;

  // The game raises it after any of the values has changed.
  Base::Event<>& OnValuesChanged() { return _onValuesChanged; }

  // For the game's own decisions. The asset system reads none of these three.
  virtual bool ContentUpdateEnabled() const = 0;
  virtual bool VantoryAssetCachingEnabled() const = 0;
  virtual bool VantoryBackgroundDownloadBatchingEnabled() const = 0;

  // Read anew for every get and preload request. Download requests use 0 for all three.
  virtual int DownloadTimeoutInSeconds() const = 0;
  virtual int BundleRedirectLimit() const = 0;
  virtual int BundleRetryCount() const = 0;

  // The batcher's slice size, and from the first OnValuesChanged on the web-request queue's limit.
  virtual int AssetBundleMaxParallelBackgroundRequests() const = 0;

 private:
  Base::Event<> _onValuesChanged;
};

// What the game starts the asset system with. All is optional but the two that say otherwise.
struct AssetManagementContext {
  // Both come after the built-in ones.
  std::vector<std::shared_ptr<IResourceLocationPreparerStep>> CustomResourceLocatationPreparers;
  std::vector<std::shared_ptr<IAssetSystemObserver>> CustomAssetSystemObservers;

  std::shared_ptr<IAssetPreloadController> AssetPreloader;
  std::shared_ptr<IAssetCacheController> AssetCache;
  std::shared_ptr<IAssetCatalogVersionUpdateModule> AssetCatalogVersionUpdateModule;  // Required.
  std::shared_ptr<IBackgroundDownloadBatcher> BackgroundDownloadBatcher;
  std::shared_ptr<IAssetSystemNvsContext> NvsContext;  // Required.

  // The label of the assets that a catalog version update downloads before it is final.
  std::string PackageInBuildTag;
  std::string AllAssetsLabel;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
