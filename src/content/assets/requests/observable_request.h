#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "content/assets/requests/asset_request.h"
#include "content/resources/resource_priority.h"
#include "platform/base/enum_names.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

enum class AssetRequestType { Download, Get, Preload };
TIDEWELL_ENUM(AssetRequestType, Download, Get, Preload)

// What is left of an operation that failed, once it has been released.
struct FailedHandleData {
  FailedHandleData() = default;
  explicit FailedHandleData(const Vantory::OperationHandle& operation)
      : Name(operation.DebugName()),
        IsValid(operation.IsValid()),
        OperationException(operation.OperationException()) {}

  std::string Name;
  bool IsValid = false;
  std::exception_ptr OperationException;
};

// One attempt at a request, as observers see it. When it has failed, an observer either passes it
// to AssetManager::RetryRequest or gives it up, at once or later. Main thread only.
class IObservableActiveAssetRequest {
 public:
  virtual ~IObservableActiveAssetRequest() = default;

  // The game's request. Every attempt at it has its id.
  virtual const std::shared_ptr<Runtime::AssetRequest>& AssetRequest() const = 0;
  std::uint32_t Id() const { return AssetRequest()->Id(); }
  const Vantory::LocationList& RequestedLocations() const {
    return AssetRequest()->AssetsToRequest();
  }

  virtual AssetRequestType RequestType() const = 0;
  virtual Vantory::ResourcePriority Priority() const = 0;

  // By the game, or by a soft reset.
  virtual bool Canceled() const = 0;

  // From 0 to 1.
  virtual float NormalizedRequestProgress() const = 0;

  // As it was when first asked for.
  virtual std::int64_t DownloadSizeBytes() const = 0;

  // Its operations, and those that have succeeded. There is one for each location, but only one
  // for a whole download.
  virtual int NumRequestsToComplete() const = 0;
  virtual int CompletedRequestsCount() const = 0;

  virtual const FailedHandleData& MostRecentlyFailedHandle() const = 0;

  // Gives it up: the game's request gets its error callback.
  virtual void OnRequestCannotBeRecovered() = 0;
};

using ObservedRequest = std::shared_ptr<IObservableActiveAssetRequest>;

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
