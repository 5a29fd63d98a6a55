/*
 * Declares the hub between the asset system and its observers. An added observer is entered in the
 * list of each interface it implements, and a notification then walks the one list that concerns
 * it. It must be owned by a shared_ptr before an event observer is added, because the subscription
 * made then captures shared_from_this.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/assets/events/observers.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Held by shared_ptr.
class AssetSystemCentralObserver final
    : public IAssetSystemCentralObserver,
      public std::enable_shared_from_this<AssetSystemCentralObserver> {
 public:
  // Adds the observers behind the download events, and then the game's.
  void Initialize(const AssetManagementContext& context) override;

  // May be called from within a notification, which the new observer does not hear itself.
  void AddObserver(const std::shared_ptr<IAssetSystemObserver>& observer) override;
  void NotifyBuiltInObserversOfFailure(const ObservedRequest& request) override;

  void NotifyAssetRequestCreated(const ObservedRequest& request) override;
  void NotifyAssetRequestCompleted(const ObservedRequest& request) override;
  void NotifyAssetRequestFailed(const ObservedRequest& request) override;
  void NotifyAssetRequestProgress(const ObservedRequest& request) override;
  void NotifyDownloadQueueStateChanged(Vantory::ResourcePriority priority, bool isActive) override;
  void NotifyDownloadBatchProcessingStateChanged(bool isActive, std::int64_t bytes) override;

 private:
  void OnVantoryDiagnosticEventReceived(const Vantory::DiagnosticEvent& event);

  // These lists only grow and own what they hold, so an observer lives at least as long as this
  // object.
  std::vector<std::shared_ptr<IActiveAssetRequestObserver>> _activeAssetRequestObservers;
  std::vector<std::shared_ptr<IBackgroundDownloadStatusObserver>>
      _backgroundDownloadStatusObservers;
  std::vector<std::shared_ptr<IVantoryEventObserver>> _vantoryEventObservers;
  // Its members are in _activeAssetRequestObservers as well.
  std::vector<std::shared_ptr<IActiveAssetRequestObserver>> _builtInObservers;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
