/*
 * Tracks each request from Process until it completes, fails or is reset. The outcome handlers
 * tell the central observer first and forget the request afterwards, so it still counts as in
 * flight while the observer reacts. Observers may start, retry or reset requests from inside a
 * notification, and so the methods work on copies and compare entries by identity.
 */
#include "content/assets/requests/request_processor.h"

#include <utility>

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void ActiveAssetRequestProcessor::Process(const ActiveRequestPtr& request) {
  // Entered first, so that a reset from inside the notification reaches it.
  _activeAssetRequests[request->Id()] = request;
  // The local copy keeps the observer alive if it is detached during its own notification.
  if (const auto observer = _centralObserver) observer->NotifyAssetRequestCreated(request);
  // The processor must be owned by a shared_ptr, or the request gets an empty handler.
  request->Start(weak_from_this());
}

void ActiveAssetRequestProcessor::BroadcastProgress() {
  // Walks a copy, since an observer may change the map meanwhile. If the notification for request
  // 3 ends request 5, the check below skips 5.
  for (const auto& [id, request] : std::map(_activeAssetRequests)) {
    if (IsInFlight(request)) OnProgress(request);
  }
}

void ActiveAssetRequestProcessor::AttachObserver(
    std::shared_ptr<IAssetSystemCentralObserver> observer) {
  _centralObserver = std::move(observer);
}

void ActiveAssetRequestProcessor::DetachObserver(
    const std::shared_ptr<IAssetSystemCentralObserver>&) {
  _centralObserver.reset();
}

void ActiveAssetRequestProcessor::OnSoftReset() {
  // The map is emptied first, so a request entered during the reset goes into the new map and
  // isn't ended with the old ones.
  for (const auto& [id, request] : std::exchange(_activeAssetRequests, {})) request->OnSoftReset();
}

void ActiveAssetRequestProcessor::OnComplete(const ActiveRequestPtr& request) {
  if (const auto observer = _centralObserver) observer->NotifyAssetRequestCompleted(request);
  Forget(request);
}

void ActiveAssetRequestProcessor::OnProgress(const ActiveRequestPtr& request) {
  if (const auto observer = _centralObserver) observer->NotifyAssetRequestProgress(request);
}

void ActiveAssetRequestProcessor::OnError(const ActiveRequestPtr& request) {
  if (const auto observer = _centralObserver) observer->NotifyAssetRequestFailed(request);
  Forget(request);
}

void ActiveAssetRequestProcessor::OnSilentFailure(const ActiveRequestPtr& request) {
  if (const auto observer = _centralObserver) observer->NotifyBuiltInObserversOfFailure(request);
  Forget(request);
}

bool ActiveAssetRequestProcessor::IsInFlight(const ActiveRequestPtr& request) const {
  const auto found = _activeAssetRequests.find(request->Id());
  // The id alone is not enough, because attempts share it. When attempt 7 has been replaced by a
  // retry, the entry for 7 holds another pointer, and the old attempt no longer counts.
  return found != _activeAssetRequests.end() && found->second == request;
}

// An observer may have retried it, and then the entry is the new attempt's.
void ActiveAssetRequestProcessor::Forget(const ActiveRequestPtr& request) {
  if (IsInFlight(request)) _activeAssetRequests.erase(request->Id());
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
