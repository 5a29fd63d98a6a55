/*
 * Gives the main thread its handle on a GET and keeps the process-wide budget of repeated
 * requests. A request fills a Transfer that it shares with the transfer thread. Send marks it
 * sent, counts its file in the budget and hands it over; the accessors then read byte counts that
 * the transfer thread updates, and a result that a posted callback stores. The budget is two logs
 * of times under one mutex, since files are added here while redirects are taken on the transfer
 * thread.
 */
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

using Clock = std::chrono::steady_clock;

// What happened within the last Window, oldest first. Each holds at most one entry for each file
// asked for within it and `Most` more, so it is as large as the work.
struct RepeatLog {
  std::mutex Mutex;
  std::deque<Clock::time_point> Files;
  std::deque<Clock::time_point> Taken;

  // The caller holds the mutex. Times are also read under it, so both logs are in order and
  // dropping from the front is enough.
  void ForgetBefore(Clock::time_point start) {
    for (auto* times : {&Files, &Taken}) {
      while (!times->empty() && times->front() <= start) times->pop_front();
    }
  }
};

RepeatLog& TheRepeatLog() {
  static Base::Immortal<RepeatLog> log;
  return *log;
}

}  // namespace

void RepeatedRequests::AddFile() {
  RepeatLog& log = TheRepeatLog();
  const std::lock_guard lock(log.Mutex);
  const auto now = Clock::now();
  log.ForgetBefore(now - Window);
  log.Files.push_back(now);
}

bool RepeatedRequests::TryTake() {
  RepeatLog& log = TheRepeatLog();
  const std::lock_guard lock(log.Mutex);
  const auto now = Clock::now();
  log.ForgetBefore(now - Window);
  // With 3 files in the window the limit is 100 + 2 * 3 = 106, so the 107th is refused. A refusal
  // is not logged and uses up nothing.
  if (log.Taken.size() >= Most + EachFile * log.Files.size()) return false;
  log.Taken.push_back(now);
  return true;
}

std::string RepeatedRequests::Refusal() {
  return Base::Format(
      "More than {0} requests and {1} for each file asked for were repeated or redirected within "
      "{2} s",
      Most, EachFile, Window.count());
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
  // A request that was moved from has no transfer left.
  if (!_transfer) return;
  _transfer->Completed.Clear();
  Abort();
}

void WebRequest::Send() {
  if (std::exchange(_transfer->IsSent, true)) {
    throw Base::InvalidOperationError("The web request has already been sent.");
  }
  // This has to be read before StartTransfer, after which the transfer thread moves the options
  // out.
  if (!_transfer->Options.IsFurtherAttempt) RepeatedRequests::AddFile();
  StartTransfer(_transfer);
}

void WebRequest::Abort() {
  if (_transfer->IsSent && !_transfer->IsDone) AbortTransfer(*_transfer);
}

const std::string& WebRequest::Url() const { return _transfer->Url; }

bool WebRequest::IsDone() const { return _transfer->IsDone; }

Base::Event<>& WebRequest::Completed() { return _transfer->Completed; }

float WebRequest::DownloadProgress() const {
  // A success counts as 1 even when the size was never known.
  if (IsDone() && Error().empty()) return 1;
  const std::uint64_t expected = _transfer->ExpectedBytes;
  return expected == 0 ? 0 : std::min(1.0f, static_cast<float>(DownloadedBytes()) / expected);
}

std::uint64_t WebRequest::DownloadedBytes() const { return _transfer->ReceivedBytes; }

const std::string& WebRequest::Error() const { return _transfer->Result.Error; }

const std::string& WebRequest::Text() const { return _transfer->Result.Body; }

int WebRequest::ResponseCode() const { return _transfer->Result.ResponseCode; }

}  // namespace Engine
