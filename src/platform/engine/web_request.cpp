#include "platform/engine/web_request.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/base/immortal.h"
#include "platform/engine/transfer.h"

namespace Engine {
namespace {

struct RepeatLog {
  std::mutex Mutex;
  std::deque<std::chrono::steady_clock::time_point> Taken;  // The latest `Most`, oldest first.
};

}  // namespace

bool RepeatedRequests::TryTake() {
  static Base::Immortal<RepeatLog> log;
  const std::lock_guard lock(log->Mutex);
  const auto now = std::chrono::steady_clock::now();
  if (std::ssize(log->Taken) == Most) {
    if (now - log->Taken.front() < Window) return false;
    log->Taken.pop_front();
  }
  log->Taken.push_back(now);
  return true;
}

std::string RepeatedRequests::Refusal() {
  return Base::Format("More than {0} requests were repeated or redirected within {1} s", Most,
                      Window.count());
}

WebRequest WebRequest::Get(std::string url, WebRequestOptions options) {
  WebRequest request(std::move(url), std::move(options));
  request.Send();
  return request;
}

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : _transfer(std::make_shared<Transfer>()) {
  _transfer->Url = std::move(url);
  _transfer->Options = std::move(options);
}

WebRequest::~WebRequest() {
  if (!_transfer) return;
  _transfer->Completed.Clear();
  Abort();
}

void WebRequest::Send() {
  if (std::exchange(_transfer->IsSent, true)) {
    throw Base::InvalidOperationError("The web request has already been sent.");
  }
  StartTransfer(_transfer);
}

void WebRequest::Abort() {
  if (_transfer->IsSent && !_transfer->IsDone) AbortTransfer(*_transfer);
}

const std::string& WebRequest::Url() const { return _transfer->Url; }

bool WebRequest::IsDone() const { return _transfer->IsDone; }

Base::Event<>& WebRequest::Completed() { return _transfer->Completed; }

float WebRequest::DownloadProgress() const {
  if (IsDone() && Error().empty()) return 1;
  const std::uint64_t expected = _transfer->ExpectedBytes;
  return expected == 0 ? 0 : std::min(1.0f, static_cast<float>(DownloadedBytes()) / expected);
}

std::uint64_t WebRequest::DownloadedBytes() const { return _transfer->ReceivedBytes; }

const std::string& WebRequest::Error() const { return _transfer->Result.Error; }

const std::string& WebRequest::Text() const { return _transfer->Result.Body; }

int WebRequest::ResponseCode() const { return _transfer->Result.ResponseCode; }

}  // namespace Engine
