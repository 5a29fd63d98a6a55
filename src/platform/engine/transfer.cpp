#include "platform/engine/transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <list>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/sink_queue.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

// How often time-outs are looked at while nothing arrives, and how long an idle thread sleeps.
constexpr int BusyPollMilliseconds = 100;
constexpr int IdlePollMilliseconds = 60'000;

// Large pieces mean few calls of a sink, and so few writes to the disk.
constexpr long ReceiveBufferSize = 256 << 10;

std::string StorageError(const std::exception_ptr& error) {
  std::string message = Base::MessageOf(error);
  return message.empty() ? "The body could not be stored" : message;
}

std::string ToUrl(const std::string& urlOrPath) {
  if (!urlOrPath.starts_with('/')) return urlOrPath;
  std::string url = "file://";
  for (const unsigned char c : urlOrPath) {
    const bool isPlain = c > ' ' && c < 0x7F && c != '%' && c != '?' && c != '#';
    url += isPlain ? std::string(1, c) : Base::Format("%{0:X2}", c);
  }
  return url;
}

// The scheme that curl takes the URL for, in lower case, HTTPS being its default. One that does not
// parse fails anyway.
std::string SchemeOf(const std::string& url) {
  const std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), &curl_url_cleanup);
  char* scheme = nullptr;
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(),
                   CURLU_DEFAULT_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    return "https";
  }
  std::string name = scheme;
  curl_free(scheme);
  return name;
}

// The certificate authorities to trust: those of the system, unless the environment names a file
// as the curl program reads it. The name is copied once, since the environment may change later.
const char* AuthorityFile() {
  static const std::string file = [] {
    for (const char* variable : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
      const char* named = std::getenv(variable);
      if (named && *named) return std::string(named);
    }
    return std::string();
  }();
  return file.empty() ? nullptr : file.c_str();
}

// One transfer while it is on the transfer thread.
class Download {
 public:
  Download(std::shared_ptr<Transfer> transfer, CURLM* multi)
      : _transfer(std::move(transfer)), _options(std::move(_transfer->Options)), _multi(multi) {
    if (_options.Sink) {
      // What an aborted transfer queued is dropped, so that its abort waits for no disk.
      _sink = std::make_shared<SinkQueue>(
          std::move(_options.Sink),
          std::shared_ptr<const std::atomic<bool>>(_transfer, &_transfer->IsAborted));
    }
    CURL* easy = _easy.get();
    const std::string url = ToUrl(_transfer->Url);
    const std::string scheme = SchemeOf(url);
    // curl reads a local file in one go and cannot pause it: its body waits for room instead.
    _canPause = scheme != "file";
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // What began encrypted stays so.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
    if (const char* authorities = AuthorityFile()) {
      curl_easy_setopt(easy, CURLOPT_CAINFO, authorities);
    }
    curl_easy_setopt(easy, CURLOPT_DEFAULT_PROTOCOL, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max<long>(_options.RedirectLimit, 0));
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, ReceiveBufferSize);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _libraryError);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    if (curl_multi_add_handle(_multi, easy) != CURLM_OK) _outcome = CURLE_FAILED_INIT;
  }
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;
  ~Download() { curl_multi_remove_handle(_multi, _easy.get()); }

  void SetOutcome(CURLcode outcome) { _outcome = outcome; }

  // Goes on with a transfer that its sink's queue held back, once the workers have made room. The
  // time that it waited counts as time without a byte for none of its time-out.
  void ResumeIfRoom() {
    if (!_refusedSize || !SinkQueue::HasRoom(_refusedSize)) return;
    _lastByte += Clock::now() - _pausedAt;
    _refusedSize = 0;
    // This hands the held-back bytes to OnBody again, which may pause the transfer once more.
    curl_easy_pause(_easy.get(), CURLPAUSE_CONT);
  }

  // Hands what the sink's queue gathered to the workers when nothing more arrived since the last
  // call, so that a transfer that slows down does not keep its bytes from the disk.
  void FlushIfIdle() {
    if (_sink && !std::exchange(_hasReceived, false)) _sink->Flush();
  }

  // Posts the result, and returns true, if the transfer is over for any reason.
  bool FinishIfOver() {
    if (_outcome) {
      Conclude();
    } else if (_transfer->IsAborted) {
      _result.Error = "Request aborted";
    } else if (_options.Timeout > 0 && !_refusedSize &&
               Clock::now() - _lastByte > std::chrono::seconds(_options.Timeout)) {
      _result.Error = "Request timeout";
    } else {
      return false;
    }
    if (!_result.Error.empty()) _result.Body = std::string();
    auto post = [transfer = std::move(_transfer),
                 result = std::move(_result)](const std::exception_ptr& sinkError) mutable {
      if (sinkError && result.Error.empty()) result.Error = StorageError(sinkError);
      PostToMainThread([transfer = std::move(transfer), result = std::move(result)]() mutable {
        transfer->Result = std::move(result);
        transfer->IsDone = true;
        transfer->Completed.Raise();
      });
    };
    // With a sink the result waits until the sink has taken everything and has been let go.
    if (_sink) {
      _sink->End(_isBodyComplete, std::move(post));
    } else {
      post(nullptr);
    }
    return true;
  }

 private:
  static std::size_t OnHeader(char* bytes, std::size_t, std::size_t size, void* self) {
    auto& download = *static_cast<Download*>(self);
    download._lastByte = Clock::now();
    return download.Attempt([&] { download.ReadHeader({bytes, size}); }) ? size : 0;
  }

  // Each response begins with its status line. A redirect is taken from the budget of repeated
  // requests before it is followed, so that one beyond the budget is never sent.
  void ReadHeader(std::string_view line) {
    if (line.starts_with("HTTP/")) {
      // The library follows a Location after any status from 300 to 399.
      const std::string_view code = line.substr(std::min(line.find(' '), line.size() - 1) + 1);
      const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
      _isRedirect = code.size() >= 3 && code[0] == '3' && isDigit(code[1]) && isDigit(code[2]);
      return;
    }
    constexpr std::string_view Location = "location:";
    const bool isLocation = line.size() > Location.size() &&
                            curl_strnequal(line.data(), Location.data(), Location.size());
    if (!_isRedirect || !isLocation) return;
    // Past its limit the library refuses the redirect itself.
    if (_redirects++ >= _options.RedirectLimit) return;
    if (!RepeatedRequests::TryTake()) throw Base::IoError(RepeatedRequests::Refusal());
  }

  static std::size_t OnBody(char* bytes, std::size_t, std::size_t size, void* self) {
    auto& download = *static_cast<Download*>(self);
    bool isTaken = true;
    if (!download.Attempt([&] { isTaken = download.Receive({bytes, size}); })) {
      return CURL_WRITEFUNC_ERROR;
    }
    if (isTaken) return size;
    // curl keeps the bytes and hands them over again once the transfer goes on.
    download._refusedSize = size;
    download._pausedAt = Clock::now();
    return CURL_WRITEFUNC_PAUSE;
  }

  template <class Step>
  bool Attempt(Step step) {
    try {
      step();
      return true;
    } catch (...) {
      _result.Error = StorageError(std::current_exception());
      return false;
    }
  }

  // Returns false, having taken nothing, while the sinks' queues are full. Then only this transfer
  // waits, and the transfer thread goes on with the others; a local file waits for room.
  bool Receive(std::string_view bytes) {
    if (_transfer->ReceivedBytes + bytes.size() > _options.MaxBodySize) {
      throw Base::IoError(Base::Format("The body is longer than {0} bytes", _options.MaxBodySize));
    }
    if (!_sink) {
      _result.Body.append(bytes);
    } else if (!_canPause) {
      _sink->Write(bytes);
    } else if (!_sink->TryWrite(bytes)) {
      return false;
    }

    curl_off_t expected = -1;
    curl_easy_getinfo(_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    _transfer->ExpectedBytes = std::max<curl_off_t>(expected, 0);
    _transfer->ReceivedBytes += bytes.size();
    _lastByte = Clock::now();
    _hasReceived = true;
    return true;
  }

  void Conclude() {
    long code = 0;
    curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &code);
    _result.ResponseCode = static_cast<int>(code);
    if (!_result.Error.empty()) return;
    if (_outcome != CURLE_OK) {
      _result.Error = _libraryError[0] ? _libraryError : curl_easy_strerror(*_outcome);
    } else if (code >= 300) {
      _result.Error = Base::Format("The requested URL returned status {0}", code);
    } else {
      _isBodyComplete = true;
    }
  }

  std::shared_ptr<Transfer> _transfer;
  WebRequestOptions _options;
  CURLM* _multi;
  char _libraryError[CURL_ERROR_SIZE] = {};
  std::unique_ptr<CURL, void (*)(CURL*)> _easy{curl_easy_init(), &curl_easy_cleanup};
  Clock::time_point _lastByte = Clock::now();
  Clock::time_point _pausedAt;
  std::size_t _refusedSize = 0;  // Not 0 while the transfer is paused for room in the queues.
  bool _canPause = true;
  std::optional<CURLcode> _outcome;
  std::shared_ptr<SinkQueue> _sink;
  bool _isBodyComplete = false;
  bool _hasReceived = false;  // Since the last FlushIfIdle.
  bool _isRedirect = false;   // Whether the response that is being read leads elsewhere.
  int _redirects = 0;
  TransferResult _result;
};

class TransferThread {
 public:
  TransferThread() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    SinkQueue::SetRoomListener([this] { Wake(); });
    try {
      _thread = std::thread([this] { Run(); });
    } catch (...) {
      SinkQueue::SetRoomListener(nullptr);
      curl_multi_cleanup(_multi);
      throw;
    }
  }

  ~TransferThread() {
    isShutDown = true;
    Wake();
    _thread.join();
    SinkQueue::SetRoomListener(nullptr);
    curl_multi_cleanup(_multi);
  }

  // Null while the process is ending, when a static that holds a request may still be destroyed.
  // Raises std::system_error when the thread cannot be started; a later call tries again.
  static TransferThread* Instance() {
    if (isShutDown) return nullptr;
    static TransferThread instance;
    return &instance;
  }

  void Add(std::shared_ptr<Transfer> transfer) {
    const std::lock_guard lock(_mutex);
    _incoming.push_back(std::move(transfer));
    Wake();
  }

  void Wake() { curl_multi_wakeup(_multi); }

 private:
  void Run() {
    // A peer that hangs up must not end the process.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);

    std::list<Download> downloads;
    while (!isShutDown) {
      for (auto& transfer : TakeIncoming()) downloads.emplace_back(std::move(transfer), _multi);
      for (Download& download : downloads) download.ResumeIfRoom();

      int count = 0;
      curl_multi_perform(_multi, &count);
      while (const CURLMsg* message = curl_multi_info_read(_multi, &count)) {
        Download* download = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &download);
        download->SetOutcome(message->data.result);
      }
      downloads.remove_if([](Download& download) { return download.FinishIfOver(); });
      for (Download& download : downloads) download.FlushIfIdle();

      const int wait = downloads.empty() ? IdlePollMilliseconds : BusyPollMilliseconds;
      curl_multi_poll(_multi, nullptr, 0, wait, nullptr);
    }
  }

  std::vector<std::shared_ptr<Transfer>> TakeIncoming() {
    const std::lock_guard lock(_mutex);
    return std::exchange(_incoming, {});
  }

  static inline std::atomic<bool> isShutDown = false;

  CURLM* _multi = nullptr;
  std::mutex _mutex;
  std::vector<std::shared_ptr<Transfer>> _incoming;
  std::thread _thread;
};

}  // namespace

void StartTransfer(std::shared_ptr<Transfer> transfer) {
  TransferThread* thread = nullptr;
  try {
    thread = TransferThread::Instance();
  } catch (const std::system_error& error) {
    // Out of threads or memory: the request fails as any other does, in one of the next frames.
    PostToMainThread([transfer, message = std::string(error.what())] {
      transfer->Result.Error = "No thread could be started for the transfer: " + message;
      transfer->IsDone = true;
      transfer->Completed.Raise();
    });
    return;
  }
  if (thread) thread->Add(std::move(transfer));
}

void AbortTransfer(Transfer& transfer) {
  transfer.IsAborted = true;
  try {
    if (TransferThread* thread = TransferThread::Instance()) thread->Wake();
  } catch (const std::system_error&) {
    // Then no transfer was ever handed to the thread, and there is nothing to wake.
  }
}

}  // namespace Engine
