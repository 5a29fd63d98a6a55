#pragma once

#include <functional>
#include <string>

#include "content/delivery/request_options.h"
#include "content/resources/operation.h"
#include "content/webqueue/queue_operation.h"

namespace Vantory {

// How the content system fetches files. Main thread only.
class DepotRequests {
 public:
  // Both forward to VellWebRequestQueue. A limit below 1 raises std::invalid_argument.
  static QueueOperationPtr QueueRequest(WebRequestPtr request, LocationPtr location);
  static void SetMaxConcurrentRequests(int maxRequests);

  // Requests the location through the queue, as often as the options allow within their maxima
  // and Engine::RepeatedRequests, and gives the request that succeeded. Each retry waits longer
  // than the one before, from RequestOptions::FirstRetryWait to LongestRetryWait seconds. `prepare`
  // adjusts each attempt. Throws an IoError with the last attempt's error, or an
  // AbortedWebRequestException.
  static Base::Task<WebRequestPtr> Fetch(
      Operation& operation, LocationPtr location, const RequestOptions& options,
      std::function<void(Engine::WebRequestOptions&)> prepare = nullptr);

  // The contents of the location, which is fetched or, when it is a local file, read.
  static Base::Task<std::string> FetchText(Operation& operation, LocationPtr location);

  // The options of FetchText. Each initialisation takes them from the runtime data.
  static void SetTextRequestOptions(RequestOptions options);
};

}  // namespace Vantory
