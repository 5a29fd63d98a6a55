#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Follows one update, which ends in exactly one of "not needed", "complete" and "failed". Called on
// the main thread, possibly before the call that began the update has returned.
class ICatalogVersionUpdateCallbackListener {
 public:
  virtual ~ICatalogVersionUpdateCallbackListener() = default;

  virtual void OnNoCatalogVersionUpdateNeeded() = 0;

  // The next start runs the new content.
  virtual void OnCatalogVersionUpdateComplete() = 0;

  // On BroadcastProgress, while the required bundles download.
  virtual void OnCatalogVersionUpdateProgress(std::int64_t downloadedBytes,
                                              std::int64_t totalBytes) = 0;

  // The next start runs the old content.
  virtual void OnCatalogVersionUpdateFailed(const std::string& errorMsg) = 0;

  // The update waits until the callback is run. Only its first run counts.
  virtual void RequestBuiltinAssetsUpdatePermission(std::int64_t bytes,
                                                    std::function<void()> callback) = 0;

  virtual void OnBuiltinAssetsUpdateStarted(std::int64_t totalBytes) = 0;
};

struct CatalogVersionUpdateArgs {
  std::string Hash;
  std::shared_ptr<ICatalogVersionUpdateCallbackListener> Listener;  // May be null.

  // Updates even to a hash that is installed, and has the packaged bundles, too, loaded from the
  // server. Such an update reports no progress.
  bool IsDebug = false;
};

class IAssetCatalogVersionUpdateModule {
 public:
  virtual ~IAssetCatalogVersionUpdateModule() = default;

  // The tag is the label of the assets that must be downloaded before an update is final.
  virtual void Initialize(std::string packageInBuildTag) = 0;

  virtual void CheckForAssetCatalogVersionUpdate(CatalogVersionUpdateArgs args) = 0;
  virtual void BroadcastProgress() = 0;
};

// Moves the application to the catalog that a hash names: it downloads and stores the catalog,
// downloads the required bundles, and then has the next start use it. Start one update at a time;
// one that is under way does not need the module any more. Main thread only.
class AssetCatalogVersionUpdateModule final : public IAssetCatalogVersionUpdateModule {
 public:
  void Initialize(std::string packageInBuildTag) override;

  // Before Initialize, an update that is not a debug one raises an InvalidOperationError.
  void CheckForAssetCatalogVersionUpdate(CatalogVersionUpdateArgs args) override;

  void BroadcastProgress() override;

 private:
  class InternalOp;

  bool _isInitialized = false;
  std::string _packageInBuildTag;
  std::weak_ptr<InternalOp> _internalOp;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
