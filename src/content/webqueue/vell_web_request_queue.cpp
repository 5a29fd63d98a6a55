#include "content/webqueue/vell_web_request_queue.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>

#include "content/resources/diagnostics.h"
#include "platform/base/immortal.h"
#include "platform/base/scope_exit.h"
#include "platform/engine/console.h"

namespace Vantory {
namespace {

// The limit comes from outside, so no more room than this is reserved for it.
constexpr int MaxReservedRequests = 1024;

struct State {
  int MaxRequests = VellWebRequestQueue::DefaultMaxRequests;
  PriorityWebRequestStatus PriorityStatus;
  VellWebRequestQueue::ActiveList ActiveRequests;
  std::vector<std::shared_ptr<IWebRequestCompletedListener>> RequestCompletedListeners;
  bool IsInit = false;
  std::uint64_t ReleaseCount = 0;
  WebRequestPermissionRequester::Action AskPermission;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

}  // namespace

WebRequestPermissionRequester::Action
WebRequestPermissionRequester::CheckIfNotWifiAndGetPermissionToDownloadAction() {
  return TheState().AskPermission;
}

void WebRequestPermissionRequester::SetCheckIfNotWifiAndGetPermissionToDownloadAction(
    Action action) {
  TheState().AskPermission = std::move(action);
}

void WebRequestPermissionRequester::RemoveCheckIfNotWifiAndGetPermissionToDownloadAction() {
  TheState().AskPermission = nullptr;
}

void VellWebRequestQueue::Init(int maxRequests) {
  if (std::exchange(TheState().IsInit, true)) return;
  SetMaxRequests(maxRequests);
  PriorityStatus() = {};
}

void VellWebRequestQueue::Release() {
  if (!std::exchange(TheState().IsInit, false)) return;
  const DepotLoggerScope silence;
  ++TheState().ReleaseCount;
  PriorityStatus().SetAllPrioritiesPaused(true);
  // After the waiting requests, whose callbacks may add listeners, also when one of them throws.
  const Base::ScopeExit dropListeners(ClearRequestListeners);
  PriorityStatus().Clear();
}

QueueOperationPtr VellWebRequestQueue::QueueRequest(WebRequestPtr request, LocationPtr location) {
  if (!request) throw std::invalid_argument("There is no request to queue.");
  const auto operation = std::make_shared<WebRequestQueueOperation>(std::move(request), location);
  if (!TheState().IsInit) {
    operation->Complete(nullptr);
  } else if (CanStart(operation)) {
    Start(operation);
  } else {
    PriorityStatus().AddLast(operation);
    if (location) {
      operation->_priorityChanges = location->OnPriorityChanged().Subscribe(OnPriorityChanged);
    }
  }
  return operation;
}

void VellWebRequestQueue::PauseRequests(ResourcePriority priority) {
  PriorityStatus().SetIsPriorityPaused(priority, true);
}

void VellWebRequestQueue::PauseRequests() { PriorityStatus().SetAllPrioritiesPaused(true); }

void VellWebRequestQueue::ResumeRequests(ResourcePriority priority) {
  auto& waiting = PriorityStatus().GetResourcePriorityData(priority);
  if (!std::exchange(waiting.IsPaused, false)) return;
  while (CanStart(waiting.Next())) Start(waiting.RemoveFront());
}

void VellWebRequestQueue::ResumeRequests() {
  if (!PriorityStatus().AreAllPrioritiesPaused()) return;
  PriorityStatus().SetAllPrioritiesPaused(false);
  FillUp();
}

void VellWebRequestQueue::FailPendingRequests(ResourcePriority priority) {
  PriorityStatus().Clear(priority);
}

int VellWebRequestQueue::RemainingRequestCount() {
  return ActiveRequestCount() + PriorityStatus().Count();
}

int VellWebRequestQueue::ActiveRequestCount() { return static_cast<int>(ActiveRequests().size()); }

int VellWebRequestQueue::MaxRequests() { return TheState().MaxRequests; }

void VellWebRequestQueue::SetMaxRequests(int maxRequests) {
  TheState().MaxRequests = std::max(maxRequests, 1);
  TheState().ActiveRequests.reserve(std::min(MaxRequests(), MaxReservedRequests));
}

PriorityWebRequestStatus& VellWebRequestQueue::PriorityStatus() {
  return TheState().PriorityStatus;
}

const VellWebRequestQueue::ActiveList& VellWebRequestQueue::ActiveRequests() {
  return TheState().ActiveRequests;
}

bool VellWebRequestQueue::HasActiveRequestOfPriority(ResourcePriority priority) {
  return std::ranges::any_of(
      ActiveRequests(), [priority](const auto& active) { return active->Priority() == priority; });
}

void VellWebRequestQueue::OnPriorityChanged(ResourceLocation& location, ResourcePriority previous,
                                            ResourcePriority current) {
  PriorityStatus().OnPriorityChanged(location, previous, current);
  FillUp();
}

void VellWebRequestQueue::AddRequestCompletedListener(
    std::shared_ptr<IWebRequestCompletedListener> listener) {
  TheState().RequestCompletedListeners.push_back(std::move(listener));
}

void VellWebRequestQueue::RemoveRequestCompletedListener(
    const std::shared_ptr<IWebRequestCompletedListener>& listener) {
  auto& listeners = TheState().RequestCompletedListeners;
  const auto found = std::ranges::find(listeners, listener);
  if (found != listeners.end()) listeners.erase(found);
}

void VellWebRequestQueue::InvokeRequestCompleteListeners(const WebRequestPtr& operation) {
  for (const auto& listener : std::vector(TheState().RequestCompletedListeners)) {
    listener->OnWebRequestFinished(operation);
  }
}

void VellWebRequestQueue::ClearRequestListeners() { TheState().RequestCompletedListeners.clear(); }

void VellWebRequestQueue::Clear() {
  // The reset is finished also when a callback of a request that is given up throws.
  std::exception_ptr error;
  try {
    PriorityStatus().Clear();
  } catch (...) {
    error = std::current_exception();
  }
  TheState().ActiveRequests.clear();
  ClearRequestListeners();
  PriorityStatus().SetAllPrioritiesPaused(false);
  SetMaxRequests(DefaultMaxRequests);
  if (error) std::rethrow_exception(error);
}

bool VellWebRequestQueue::CanStart(const QueueOperationPtr& operation) {
  return operation && ActiveRequestCount() < MaxRequests() &&
         !PriorityStatus().IsPriorityPaused(operation->Priority());
}

void VellWebRequestQueue::Start(const QueueOperationPtr& operation) {
  // It waits no more, even while the permission is still to come.
  operation->_priorityChanges.Unsubscribe();
  const auto askPermission =
      WebRequestPermissionRequester::CheckIfNotWifiAndGetPermissionToDownloadAction();
  if (!askPermission) return Send(operation);
  askPermission([operation, releaseCount = TheState().ReleaseCount] {
    // A copy, because a callback may destroy this continuation.
    const QueueOperationPtr permitted = operation;
    if (permitted->IsDone()) return;
    releaseCount == TheState().ReleaseCount ? Send(permitted) : permitted->Complete(nullptr);
  });
}

void VellWebRequestQueue::Send(const QueueOperationPtr& operation) {
  operation->Request()->Send();
  const auto running =
      OmbraWebRequestAsyncOperationWrapper::Wrap(operation->Request(), operation->Priority());
  TheState().ActiveRequests.push_back(running);
  // Before the callbacks, so that the slot is freed in the end even when one of them throws.
  running->OnComplete(OnRequestFinished);
  operation->Complete(operation->Request());
}

void VellWebRequestQueue::OnRequestFinished(OmbraWebRequestAsyncOperationWrapper& finished) {
  std::erase_if(TheState().ActiveRequests,
                [&](const auto& active) { return active.get() == &finished; });
  // An error that left here would keep the request's own load from hearing of its end.
  Engine::ReportingErrors([&] { InvokeRequestCompleteListeners(finished.Operation()); });
  Engine::ReportingErrors(FillUp);
}

void VellWebRequestQueue::FillUp() {
  while (CanStart(PriorityStatus().Next())) Start(PriorityStatus().RemoveNext());
}

}  // namespace Vantory
