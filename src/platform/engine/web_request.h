#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/event.h"

namespace Engine {

struct Transfer;

// Takes a body as it arrives, in place of memory. It is called on worker threads, one call at a
// time and in order, and let go before the request is done. An error that it throws fails the
// request with its message; the calls after it are left out.
class IDownloadSink {
 public:
  virtual ~IDownloadSink() = default;

  virtual void Write(std::string_view bytes) = 0;

  // Called only when the whole body has arrived.
  virtual void Finish() = 0;
};

// Every request beyond the first for a file takes one of a budget that the whole process shares:
// each redirect that a request follows, and each further attempt of its caller. The budget grows
// with the work: in any `Window` it is `Most`, and `EachFile` more for each file first asked for
// within it, so that a boot of any number of files that each need a redirect and a retry goes
// through. However a server answers, it can thus make the application send at most `EachFile` such
// requests for each file that it asks for, and `Most` more, in any `Window`. Safe from any thread.
class RepeatedRequests {
 public:
  static constexpr int Most = 100;
  static constexpr int EachFile = 2;
  static constexpr std::chrono::seconds Window{30};

  // Adds `EachFile` to the budget of the `Window` that begins now, for a file that is asked for.
  // Each request that is not a further attempt calls it once it is sent.
  static void AddFile();

  // Takes one, or returns false when all that the last `Window` allows were taken within it.
  static bool TryTake();

  // What a request that found the budget spent fails with.
  static std::string Refusal();
};

struct WebRequestOptions {
  // Seconds without a byte after which the request fails; 0 for no limit. The time that a full
  // queue of sinks holds the body back does not count.
  int Timeout = 0;
  // The most redirects that are followed: from HTTPS only to HTTPS, from HTTP to either. Each takes
  // one of the RepeatedRequests, and a redirect beyond them fails the request.
  int RedirectLimit = 32;
  // A longer body fails the request.
  std::uint64_t MaxBodySize = 64 << 20;
  std::shared_ptr<IDownloadSink> Sink;
  // Whether it asks again for a file that was asked for before: then it adds nothing to the
  // RepeatedRequests.
  bool IsFurtherAttempt = false;
};

// A GET of an http:, https: or file: URL, or of an absolute path. The transfer runs on a thread of
// its own, with certificates checked against the system's authorities, or against those in the
// file that the environment variable CURL_CA_BUNDLE (or else SSL_CERT_FILE) names. Main thread
// only.
class WebRequest {
 public:
  // Makes a request and sends it.
  static WebRequest Get(std::string url, WebRequestOptions options = {});

  // Makes a request without sending it.
  explicit WebRequest(std::string url, WebRequestOptions options = {});
  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&&) = delete;

  // Drops a transfer that is under way, without raising Completed.
  ~WebRequest();

  // Raises an InvalidOperationError the second time.
  void Send();

  // Makes a request that was sent fail in one of the next frames, unless it ends first.
  void Abort();

  const std::string& Url() const;

  // Changes only where posted callbacks run on the main thread (at the start of a frame, or while
  // the main thread waits for one), just before Completed is raised.
  bool IsDone() const;
  Base::Event<>& Completed();

  // From 0 to 1. It is 0 while the size of the body is unknown.
  float DownloadProgress() const;
  std::uint64_t DownloadedBytes() const;

  // These three are empty, or 0, until the request is done. The error stays empty on success, and
  // the text with a sink or on failure.
  const std::string& Error() const;
  const std::string& Text() const;
  int ResponseCode() const;

 private:
  std::shared_ptr<Transfer> _transfer;
};

}  // namespace Engine
