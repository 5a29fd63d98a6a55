/*
 * Fetches files through the web request queue, with retries. FetchText reads a local path in the
 * background and sends other ids through Fetch with the shared text options. Fetch makes a new
 * request for each attempt, waits first for the queue to start it and then for its completion, and
 * either returns it, waits and repeats, or throws.
 */
#include "content/delivery/depot_requests.h"

#include <algorithm>
#include <stdexcept>

#include "content/delivery/content_paths.h"
#include "content/webqueue/vell_web_request_queue.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/base/unicode.h"
#include "platform/engine/frame_loop.h"

namespace Vantory {
namespace {

constinit RequestOptions textRequestOptions;

}  // namespace

QueueOperationPtr DepotRequests::QueueRequest(WebRequestPtr request, LocationPtr location) {
  return VellWebRequestQueue::QueueRequest(std::move(request), std::move(location));
}

void DepotRequests::SetMaxConcurrentRequests(int maxRequests) {
  if (maxRequests <= 0) {
    throw std::invalid_argument("MaxRequests must be 1 or greater. (Parameter 'maxRequests')");
  }
  VellWebRequestQueue::SetMaxRequests(maxRequests);
}

Base::Task<WebRequestPtr> DepotRequests::Fetch(
    Operation& operation, LocationPtr location, const RequestOptions& options,
    std::function<void(Engine::WebRequestOptions&)> prepare) {
  // Options outside the range are clamped and not refused. A count of 2 allows three attempts in
  // all, and a negative one allows a single attempt.
  const int retryCount = std::clamp(options.RetryCount, 0, RequestOptions::MaxRetryCount);
  const int redirectLimit = std::clamp(options.RedirectLimit, 0, RequestOptions::MaxRedirectLimit);
  double wait = RequestOptions::FirstRetryWait;
  for (int retries = 0;; ++retries) {
    Engine::WebRequestOptions attempt{.Timeout = options.Timeout,
                                      .RedirectLimit = redirectLimit,
                                      .IsFurtherAttempt = retries > 0};
    if (prepare) prepare(attempt);
    const auto request =
        std::make_shared<Engine::WebRequest>(location->ResolvedId(), std::move(attempt));
    operation.SetTransfer(request);

    const QueueOperationPtr queued = QueueRequest(request, location);
    // Both waits are skipped when the work is already done, as the completion event may then have
    // passed.
    if (!queued->IsDone()) co_await operation.WaitForEvent(queued->OnComplete());
    // A queue operation that ends without a result means that the request was given up before it
    // was sent.
    if (!queued->Result()) throw AbortedWebRequestException();
    if (!request->IsDone()) co_await operation.WaitForEvent(request->Completed());

    if (request->Error().empty()) co_return request;
    // A further attempt is one of the requests that all files share a budget of.
    const bool isRefused = retries < retryCount && !Engine::RepeatedRequests::TryTake();
    // TryTake is called only while retries remain, so the last permitted attempt takes nothing
    // from the shared budget.
    if (retries >= retryCount || isRefused) {
      std::string error = Base::EscapeControls(Base::Excerpt(request->Error()));
      // A redirect that the budget refused has said so already.
      const std::string refusal = Engine::RepeatedRequests::Refusal();
      if (isRefused && request->Error() != refusal) error += ". " + refusal;
      throw Base::IoError("Could not download \"" +
                          Base::EscapeControls(Base::Excerpt(FileNameOf(request->Url()))) +
                          "\": " + error);
    }
    // A server in trouble gets time to recover, and the frames go on meanwhile.
    const double until = Engine::Time::RealtimeSinceStartup() + wait;
    // Checked once per frame, so the wait ends on the first frame at or after its time.
    while (Engine::Time::RealtimeSinceStartup() < until) {
      co_await operation.WaitForEvent(Engine::FrameLoop::BeforeUpdate());
    }
    // The wait doubles up to the limit: a first wait of w seconds is followed by 2w and 4w.
    wait = std::min(wait * 2, RequestOptions::LongestRetryWait);
  }
}

Base::Task<std::string> DepotRequests::FetchText(Operation& operation, LocationPtr location) {
  const std::string path = location->ResolvedId();
  if (!IsLocalPath(path)) {
    const WebRequestPtr request = co_await Fetch(operation, location, textRequestOptions);
    co_return request->Text();
  }
  std::string text;
  co_await operation.InBackground([&] { text = Base::ReadFile(path); });
  co_return std::move(text);
}

void DepotRequests::SetTextRequestOptions(RequestOptions options) { textRequestOptions = options; }

}  // namespace Vantory
