#pragma once

#include <memory>

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

struct AssetManagementContext;
class IAssetSystemCentralObserver;

class IAssetSystemInitializable {
 public:
  virtual ~IAssetSystemInitializable() = default;

  // Called by every AssetManager::Initialize. The context is valid during the call.
  virtual void Initialize(const AssetManagementContext& context) = 0;
};

class ISoftResetListener {
 public:
  virtual ~ISoftResetListener() = default;

  virtual void OnSoftReset() = 0;
};

// Reports to one observer at a time.
class IObservable {
 public:
  virtual ~IObservable() = default;

  virtual void AttachObserver(std::shared_ptr<IAssetSystemCentralObserver> observer) = 0;

  // Detaches whichever observer is attached.
  virtual void DetachObserver(const std::shared_ptr<IAssetSystemCentralObserver>& observer) = 0;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
