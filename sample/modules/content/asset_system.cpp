#include "content/asset_system.h"

#include <stdexcept>

#include "content/assets/memory/instance_factory.h"
#include "content/assets/routing/background_download_batcher.h"
#include "content/assets/routing/location_preparer.h"
#include "content/delivery/initialization.h"
#include "content/resources/resource_manager.h"
#include "platform/base/scope_exit.h"

namespace Sample {
namespace {

using namespace Assets;

constexpr int TimeoutInSeconds = 5;

class Settings final : public IAssetSystemNvsContext {
  bool ContentUpdateEnabled() const override { return false; }
  bool VantoryAssetCachingEnabled() const override { return false; }
  bool VantoryBackgroundDownloadBatchingEnabled() const override { return true; }
  int DownloadTimeoutInSeconds() const override { return TimeoutInSeconds; }
  int BundleRedirectLimit() const override { return 4; }
  int BundleRetryCount() const override { return 0; }
  int AssetBundleMaxParallelBackgroundRequests() const override { return 4; }
};

// The settings apply to gets only. Without this, a download would wait for ever on a silent server.
class TimeOutDownloads final : public IResourceLocationPreparerStep {
  void Prepare(ResourceLocationPreparerData data, Vantory::ResourceLocation& location) override {
    data.DownloadTimeoutInSeconds = TimeoutInSeconds;
    AssetBundleRequestOptionsPreparerStep().Prepare(data, location);
  }
};

// A bigger game would ask the player, and then call AssetManager::RetryRequest.
class GiveUpAtOnce final : public IActiveAssetRequestObserver {
  void NotifyAssetRequestFailed(const ObservedRequest& request) override {
    request->OnRequestCannotBeRecovered();
  }
};

}  // namespace

Base::Task<> StartAssetSystem() {
  const auto factory = std::make_shared<CorvayInstanceFactory>();
  Vantory::SetInstanceProvider(factory);
  Vantory::ResourceManager::SetExternalAllocationReporter(factory->ExternalAllocationReporter());

  AssetManagementContext context;
  context.NvsContext = std::make_shared<Settings>();
  context.AssetCatalogVersionUpdateModule = std::make_shared<AssetCatalogVersionUpdateModule>();
  context.BackgroundDownloadBatcher = std::make_shared<BackgroundDownloadBatcher>();
  context.CustomResourceLocatationPreparers = {std::make_shared<TimeOutDownloads>()};
  context.CustomAssetSystemObservers = {std::make_shared<GiveUpAtOnce>()};
  AssetManager::Initialize(context);

  // The initialisation that has just begun. Unlike the callback, it also tells of a failure.
  const Vantory::ScopedHandle initialization(Vantory::InitializeAsync());
  co_await *initialization;
  if (const auto error = initialization->OperationException()) std::rethrow_exception(error);
}

Base::Task<ResourceCollection> Get(std::shared_ptr<GetAssetRequest> request) {
  // The routine may be stopped while it waits, and then nobody else would release the assets.
  bool isHandedOver = false;
  const Base::ScopeExit abandon([&] {
    if (isHandedOver) return;
    request->Cancel();
    if (const auto& assets = request->ResourceCollection()) assets->ReleaseAll();
  });

  AssetManager::GetAssetsAsync(request);
  co_await Base::WaitUntil([&] { return request->IsComplete(); });
  if (!request->ResourceCollection()) throw std::runtime_error("An asset could not be loaded.");
  isHandedOver = true;
  co_return *request->ResourceCollection();
}

}  // namespace Sample
