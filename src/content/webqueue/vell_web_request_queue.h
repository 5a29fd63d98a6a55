#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "content/webqueue/priority_web_request_status.h"
#include "content/webqueue/queue_operation.h"

namespace Vantory {

class IWebRequestCompletedListener {
 public:
  virtual ~IWebRequestCompletedListener() = default;

  virtual void OnWebRequestFinished(const WebRequestPtr& operation) = 0;
};

// Lets the game decide when each request may start, for instance after asking the player.
class WebRequestPermissionRequester {
 public:
  // Until the continuation runs, its request neither waits nor runs. Only its first run counts, and
  // after the queue was released that gives the request up.
  using Action = std::function<void(std::function<void()> continuation)>;

  static Action CheckIfNotWifiAndGetPermissionToDownloadAction();
  static void SetCheckIfNotWifiAndGetPermissionToDownloadAction(Action action);
  static void RemoveCheckIfNotWifiAndGetPermissionToDownloadAction();
};

// The one queue that every request for a bundle or a catalog passes through. It runs a limited
// number at a time and serves the rest strictly by their locations' priority. Main thread only.
class VellWebRequestQueue {
 public:
  using ActiveList = std::vector<std::shared_ptr<OmbraWebRequestAsyncOperationWrapper>>;

  static constexpr int DefaultMaxRequests = 16;

  // Only the first call acts, and the first after a Release.
  static void Init(int maxRequests);

  // Gives the waiting requests up, without telling the exception handler, and drops the listeners.
  // Running requests finish.
  static void Release();

  // Sends the request now or later. Before Init it is given up at once.
  static QueueOperationPtr QueueRequest(WebRequestPtr request, LocationPtr location);

  // Running requests go on.
  static void PauseRequests(ResourcePriority priority);
  static void PauseRequests();

  static void ResumeRequests(ResourcePriority priority);

  // Acts only when every priority is paused.
  static void ResumeRequests();

  static void FailPendingRequests(ResourcePriority priority);

  // The requests that run, and those that wait in a priority that is not paused.
  static int RemainingRequestCount();
  static bool HasActiveRequests() { return RemainingRequestCount() != 0; }
  static int ActiveRequestCount();

  // All that follows is for the asset system, not for the game.

  // At least 1. A lower limit stops nothing that runs.
  static int MaxRequests();
  static void SetMaxRequests(int maxRequests);

  static PriorityWebRequestStatus& PriorityStatus();

  // In the order in which they started.
  static const ActiveList& ActiveRequests();
  static bool HasActiveRequestOfPriority(ResourcePriority priority);

  static void OnPriorityChanged(ResourceLocation& location, ResourcePriority previous,
                                ResourcePriority current);

  static void AddRequestCompletedListener(std::shared_ptr<IWebRequestCompletedListener> listener);
  static void RemoveRequestCompletedListener(
      const std::shared_ptr<IWebRequestCompletedListener>& listener);
  static void InvokeRequestCompleteListeners(const WebRequestPtr& operation);
  static void ClearRequestListeners();

  // Gives the waiting requests up, forgets the running ones and the listeners, resumes every
  // priority and restores the default limit.
  static void Clear();

 private:
  static bool CanStart(const QueueOperationPtr& operation);
  static void Start(const QueueOperationPtr& operation);
  static void Send(const QueueOperationPtr& operation);
  static void OnRequestFinished(OmbraWebRequestAsyncOperationWrapper& finished);
  static void FillUp();
};

}  // namespace Vantory
