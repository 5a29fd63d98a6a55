#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "content/assets/events/observers.h"
#include "content/assets/requests/active_asset_request.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Keeps the requests in flight by id, and relays what becomes of them to the central observer.
class ActiveAssetRequestProcessor final
    : public IActiveRequestProgressHandler,
      public IObservable,
      public ISoftResetListener,
      public std::enable_shared_from_this<ActiveAssetRequestProcessor> {
 public:
  // Starts the request, which takes the place of one with the same id.
  void Process(const ActiveRequestPtr& request);

  void BroadcastProgress();

  void AttachObserver(std::shared_ptr<IAssetSystemCentralObserver> observer) override;
  void DetachObserver(const std::shared_ptr<IAssetSystemCentralObserver>& observer) override;

  // Ends every request in flight, and releases its operations.
  void OnSoftReset() override;

 private:
  void OnComplete(const ActiveRequestPtr& request) override;
  void OnProgress(const ActiveRequestPtr& request) override;
  void OnError(const ActiveRequestPtr& request) override;
  void OnSilentFailure(const ActiveRequestPtr& request) override;

  bool IsInFlight(const ActiveRequestPtr& request) const;
  void Forget(const ActiveRequestPtr& request);

  std::map<std::uint32_t, ActiveRequestPtr> _activeAssetRequests;
  std::shared_ptr<IAssetSystemCentralObserver> _centralObserver;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
