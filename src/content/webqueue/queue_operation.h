#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "content/resources/resource_location.h"
#include "platform/base/event.h"
#include "platform/engine/web_request.h"

namespace Vantory {

using WebRequestPtr = std::shared_ptr<Engine::WebRequest>;

// How a load fails when the queue gave its request up before sending it.
class AbortedWebRequestException : public std::runtime_error {
 public:
  AbortedWebRequestException() : std::runtime_error("The web request was aborted.") {}
};

// One request's time in the queue. It is done when the request has been sent, or given up.
class WebRequestQueueOperation {
 public:
  // The location may be null, which counts as priority Low.
  WebRequestQueueOperation(WebRequestPtr request, LocationPtr location);

  const WebRequestPtr& Request() const { return _request; }
  const LocationPtr& Location() const { return _location; }
  ResourcePriority Priority() const;

  bool IsDone() const { return _isDone; }

  // The running request. Null while it waits, and when it was never started.
  const WebRequestPtr& Result() const { return _result; }

  Base::Event<const WebRequestPtr&>& OnComplete() { return _onComplete; }

  // Ends its wait, and so its following of the location's priority, and then calls back.
  void Complete(WebRequestPtr result);

 private:
  friend class VellWebRequestQueue;

  WebRequestPtr _request;
  LocationPtr _location;
  WebRequestPtr _result;
  bool _isDone = false;
  Base::Event<const WebRequestPtr&> _onComplete;
  Base::Subscription _priorityChanges;
};

using QueueOperationPtr = std::shared_ptr<WebRequestQueueOperation>;

// The metric that spans a request's wait in the queue.
class WebRequestQueueOperationMetricHooks {
 public:
  static void StartMetricQueued(const WebRequestQueueOperation& operation);
  static void EndMetricQueued(const WebRequestQueueOperation& operation);

 private:
  static constexpr std::string_view TypeName = "WebRequestQueueOperation";

  static std::string EventName(const ResourceLocation& location);
};

// A running request, with the priority that it had when it started.
class OmbraWebRequestAsyncOperationWrapper {
 public:
  using Callback = std::function<void(OmbraWebRequestAsyncOperationWrapper&)>;

  // The wrapper lives at least until the request is done, and so the request goes on.
  static std::shared_ptr<OmbraWebRequestAsyncOperationWrapper> Wrap(WebRequestPtr operation,
                                                                    ResourcePriority priority);

  const WebRequestPtr& Operation() const { return _operation; }
  ResourcePriority Priority() const { return _priority; }

  // Calls back when the request is done, or at once when it is done already.
  Base::Subscription OnComplete(Callback callback);

 private:
  OmbraWebRequestAsyncOperationWrapper(WebRequestPtr operation, ResourcePriority priority)
      : _operation(std::move(operation)), _priority(priority) {}

  void OnWebRequestCompletd();

  WebRequestPtr _operation;
  ResourcePriority _priority;
  Base::Subscription _completion;
  Base::Event<OmbraWebRequestAsyncOperationWrapper&> _onComplete;
};

}  // namespace Vantory
