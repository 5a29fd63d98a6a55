#pragma once

#include <functional>
#include <memory>

#include "content/assets/requests/active_asset_request.h"
#include "content/delivery/bundle_resource.h"
#include "platform/base/event.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Has one operation for each location, in their order, and delivers a handle for each.
class ActiveGetAssetRequest final : public ActiveAssetRequest {
 public:
  using ActiveAssetRequest::ActiveAssetRequest;

  AssetRequestType RequestType() const override { return AssetRequestType::Get; }

 private:
  void OnLoadComplete(const Vantory::OperationHandle& operation) override;
  void FinalizeRequest() override;
};

// The same, but the operations stay with the preload controller. A failure goes straight to the
// request's error callback, and not to the observers.
class ActivePreloadAssetRequest final : public ActiveAssetRequest {
 public:
  using ActiveAssetRequest::ActiveAssetRequest;

  AssetRequestType RequestType() const override { return AssetRequestType::Preload; }

 private:
  void OnLoadComplete(const Vantory::OperationHandle& operation) override;
  void FinalizeRequest() override;
  void FailRequest(const Vantory::OperationHandle& operation) override;
};

// Lets a download, which starts before its active request exists, report each bundle to it.
class AssetDownloadCallbackRouter {
 public:
  // For the download. It may outlive the router. A bundle that was at hand is no progress.
  std::function<void(const Vantory::BundlePtr&)> AssetSystemProgressCallback() const {
    return [clients = _clients](const Vantory::BundlePtr& bundle) {
      if (bundle && bundle->WasDownloaded()) clients->Raise();
    };
  }

  Base::Event<>& ClientProgressCallback() { return *_clients; }

 private:
  std::shared_ptr<Base::Event<>> _clients = std::make_shared<Base::Event<>>();
};

// Has one operation for all the bundles, which it lets go at the end. At priority Low neither the
// game nor its observers hear of a failure.
class ActiveDownloadAssetRequest final : public ActiveAssetRequest {
 public:
  ActiveDownloadAssetRequest(const std::shared_ptr<DownloadAssetRequest>& request,
                             const Vantory::OperationHandle& download,
                             AssetDownloadCallbackRouter progressNotifier);

  AssetRequestType RequestType() const override { return AssetRequestType::Download; }

  void Start(std::weak_ptr<IActiveRequestProgressHandler> progressHandler) override;

 private:
  void FinalizeRequest() override;
  void FailRequest(const Vantory::OperationHandle& operation) override;

  void OnDownloadEnded();

  // A reference that a soft reset leaves alone, so that the end is always heard of.
  Vantory::OperationHandle _download;
  AssetDownloadCallbackRouter _progressNotifier;
  Base::ScopedSubscription _progressRelay;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
