/*
 * Runs a catalog update as a chain of asynchronous steps: check whether the hash is installed,
 * fetch the catalog, ask the listener for permission, download the required bundles, finalize.
 * Each handler starts the following step through Then, and a step that fails goes to Fail, which
 * ends the chain. The module holds just a weak pointer to the update, so that it can ask for
 * progress without prolonging the update's life.
 */
#include "content/assets/catalog_version_update.h"

#include <utility>

#include "content/updates/content_update.h"
#include "content/updates/download_utils.h"
#include "platform/base/errors.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

using Vantory::Handle;
using Vantory::LocationList;
using Vantory::LocatorPtr;
using Vantory::OperationHandle;
using Vantory::ScopedHandle;

// One update. Whatever it is waiting for keeps it alive.
class AssetCatalogVersionUpdateModule::InternalOp
    : public std::enable_shared_from_this<InternalOp> {
 public:
  InternalOp(std::string packageInBuildTag, CatalogVersionUpdateArgs args)
      : _packageInBuildTag(std::move(packageInBuildTag)),
        _hash(std::move(args.Hash)),
        _listener(std::move(args.Listener)),
        _contentUpdate(args.IsDebug ? std::make_unique<Vantory::ContentUpdateDebug>()
                                    : std::make_unique<Vantory::ContentUpdate>()) {}

  // Kept out of the constructor, because Then calls shared_from_this, which throws until a
  // shared_ptr owns the object.
  void Begin() {
    Then(_contentUpdate->HasCatalogHashInstalledAsync(_hash), &InternalOp::HasCatalogHashInstalled);
  }

  void BroadcastProgress() {
    const auto [total, downloaded] = _download.GetDownloadStatus();
    // A status of 0 of 0 bytes is not passed on, but 0 of 500 is.
    if (_listener && (total != 0 || downloaded != 0)) {
      _listener->OnCatalogVersionUpdateProgress(downloaded, total);
    }
  }

 private:
  // Goes on with `next` if the step succeeds, and releases its handle either way.
  template <class HandleType>
  void Then(const HandleType& step, void (InternalOp::*next)(const HandleType&),
            std::string failurePrefix = {}) {
    step.OnCompleted([self = shared_from_this(), next, failurePrefix](const HandleType& done) {
      // Lives to the end of the callback, so `next` can still read the result before the handle is
      // released.
      const ScopedHandle owner(done);
      if (!done.Succeeded()) return self->Fail(failurePrefix + done.ErrorMessage());
      (self.get()->*next)(done);
    });
  }

  void HasCatalogHashInstalled(const Handle<bool>& check) {
    if (!check.Result()) {
      Then(_contentUpdate->PrepareForContentUpdate(_hash), &InternalOp::RetrievedCatalogComplete);
    } else if (_listener) {
      _listener->OnNoCatalogVersionUpdateNeeded();
    }
  }

  void RetrievedCatalogComplete(const Handle<LocatorPtr>& catalog) {
    // Stored in members, because the permission may come after this step has returned and the
    // catalog's handle has been released.
    _required = catalog.Result()->Locate(_packageInBuildTag);
    _requiredSize = Vantory::DownloadUtils::GetDownloadSizeAssumeSyncSuccess(_required);
    // With no listener to ask, the download starts at once.
    if (!_listener) return DownloadRequiredPackagedAssets();
    _listener->RequestBuiltinAssetsUpdatePermission(_requiredSize, [self = shared_from_this()] {
      // Through a copy, because the listener may drop this callback while it runs.
      std::shared_ptr(self)->DownloadRequiredPackagedAssets();
    });
  }

  void DownloadRequiredPackagedAssets() {
    // The exchange returns the old value: the first run gets false and goes on, a second gets true
    // and stops, so the download cannot start twice.
    if (std::exchange(_wasPermitted, true)) return;
    // No location under the tag counts as a failure, not as an update with nothing to download.
    if (_required.empty()) {
      return Fail(
          "PackageInBuildTag not set in AssetManagement context initialization, please set it to a "
          "label that contains catalog update dependencies");
    }
    // Comes before the download is started, because a step may complete at once, and the listener
    // would then hear of the end before the start.
    if (_listener) _listener->OnBuiltinAssetsUpdateStarted(_requiredSize);
    // Kept in a member so that BroadcastProgress can read its status.
    _download = _contentUpdate->DownloadRequiredPackagedAssets(_required);
    Then(_download, &InternalOp::FinalizeCatalogUpdate,
         "Failed to download content update dependencies. ");
  }

  // Reached only when the download has succeeded, so a failed one is never finalized.
  void FinalizeCatalogUpdate(const OperationHandle&) {
    Then(_contentUpdate->FinalizeContentUpdate(_hash),
         &InternalOp::CallCatalogVersionUpdateComplete);
  }

  void CallCatalogVersionUpdateComplete(const OperationHandle&) {
    if (_listener) _listener->OnCatalogVersionUpdateComplete();
  }

  void Fail(const std::string& message) {
    if (_listener) _listener->OnCatalogVersionUpdateFailed(message);
  }

  std::string _packageInBuildTag;
  std::string _hash;
  std::shared_ptr<ICatalogVersionUpdateCallbackListener> _listener;
  std::unique_ptr<Vantory::IContentUpdate> _contentUpdate;
  LocationList _required;
  std::int64_t _requiredSize = 0;
  bool _wasPermitted = false;
  OperationHandle _download;
};

void AssetCatalogVersionUpdateModule::Initialize(std::string packageInBuildTag) {
  _packageInBuildTag = std::move(packageInBuildTag);
  _isInitialized = true;
}

void AssetCatalogVersionUpdateModule::CheckForAssetCatalogVersionUpdate(
    CatalogVersionUpdateArgs args) {
  const bool isDebug = args.IsDebug;
  if (!isDebug && !_isInitialized) {
    throw Base::InvalidOperationError("The catalog version update module is not initialised.");
  }
  const auto update = std::make_shared<InternalOp>(_packageInBuildTag, std::move(args));
  // A debug update is not remembered, so BroadcastProgress goes on following an earlier normal one
  // if that is still alive.
  if (!isDebug) _internalOp = update;
  update->Begin();
}

void AssetCatalogVersionUpdateModule::BroadcastProgress() {
  // The lock yields null once the update is gone, and the call then does nothing.
  if (const auto update = _internalOp.lock()) update->BroadcastProgress();
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
