#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "content/assets/lifecycle.h"
#include "content/assets/requests/observable_request.h"
#include "content/resources/operation_handle.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

class ActiveAssetRequest;

using ActiveRequestPtr = std::shared_ptr<ActiveAssetRequest>;
using OperationList = std::vector<Vantory::OperationHandle>;

class IActiveRequestProgressHandler {
 public:
  virtual ~IActiveRequestProgressHandler() = default;

  virtual void OnComplete(const ActiveRequestPtr& request) = 0;
  virtual void OnProgress(const ActiveRequestPtr& request) = 0;
  virtual void OnError(const ActiveRequestPtr& request) = 0;

  // A failure that the game hears nothing of, and so cannot retry: the request is over.
  virtual void OnSilentFailure(const ActiveRequestPtr& request) = 0;
};

// Follows the operations of one attempt at a request, and turns their outcome into that of the
// game's request. It lives at least until they have ended. Main thread only.
class ActiveAssetRequest : public IObservableActiveAssetRequest,
                           public ISoftResetListener,
                           public std::enable_shared_from_this<ActiveAssetRequest> {
 public:
  enum class AssetRequestStatus { Processing, Complete, Failed };

  // Takes the references over.
  ActiveAssetRequest(std::shared_ptr<Runtime::AssetRequest> request, OperationList operations);

  // Begins to follow the operations. Those that are done are dealt with at once, in order.
  virtual void Start(std::weak_ptr<IActiveRequestProgressHandler> progressHandler);

  // Releases the operations, and calls nobody back from then on.
  void OnSoftReset() override;

  void SetPriority(Vantory::ResourcePriority priority) { _priority = priority; }

  const OperationList& AsyncOpHandles() const { return _operations; }
  AssetRequestStatus Status() const { return _status; }
  bool AreAllRequestsComplete() const { return _completedCount >= NumRequestsToComplete(); }

  const std::shared_ptr<Runtime::AssetRequest>& AssetRequest() const override { return _request; }
  Vantory::ResourcePriority Priority() const override { return _priority; }
  bool Canceled() const override { return _wasReset || _request->IsCanceled(); }
  float NormalizedRequestProgress() const override;
  std::int64_t DownloadSizeBytes() const override;
  int NumRequestsToComplete() const override { return static_cast<int>(_operations.size()); }
  int CompletedRequestsCount() const override { return _completedCount; }
  const FailedHandleData& MostRecentlyFailedHandle() const override { return _failedHandle; }
  void OnRequestCannotBeRecovered() override;

 protected:
  virtual void OnLoadComplete(const Vantory::OperationHandle& operation);

  // Hands the result over, after the observers have heard of the completion.
  virtual void FinalizeRequest() = 0;

  // Tells the observers, and then releases every operation.
  virtual void FailRequest(const Vantory::OperationHandle& operation);

  // Ends the request without a word to the game: its status stays Processing and its callbacks are
  // never called. Only the observers behind the download events hear of it, and every operation is
  // released.
  void FailInSilence(const Vantory::OperationHandle& operation);

  void RecordFailure(const Vantory::OperationHandle& operation, AssetRequestStatus status);
  void ReportProgress();

  // Also stops following them.
  void ReleaseOperations();

 private:
  void Follow(const Vantory::OperationHandle& operation);
  void CompleteIfReady();

  std::shared_ptr<Runtime::AssetRequest> _request;
  OperationList _operations;
  OperationList _followed;
  std::weak_ptr<IActiveRequestProgressHandler> _progressHandler;
  Vantory::ResourcePriority _priority = Vantory::ResourcePriority::Low;
  AssetRequestStatus _status = AssetRequestStatus::Processing;
  FailedHandleData _failedHandle;
  mutable std::optional<std::int64_t> _downloadSizeBytes;
  int _completedCount = 0;
  bool _wasReset = false;
  bool _hasReleased = false;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
