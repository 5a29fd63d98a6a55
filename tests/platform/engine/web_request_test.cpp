/*
 * Fetches files from a local test server, which can be told to misbehave, and checks the error,
 * the body and the progress that a request reports. Requests advance while the test steps the
 * app's frames, so waiting is done by stepping until a condition holds. Bodies end up either in
 * the request's text or in a sink, which is written to away from the main thread. The sinks here
 * record what they get or block until opened, to show the order of writes, their release, and that
 * a slow sink delays nobody else.
 */
#include "platform/engine/web_request.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "support/new_process.h"
#include "support/test_app.h"
#include "support/test_server.h"

namespace Engine {
namespace {

using Testing::Fault;
using testing::HasSubstr;
using Testing::TestServer;

class WebRequestTest : public testing::Test {
 protected:
  // Runs once all members exist. The server serves the app's directory, so a file written there
  // can be fetched by its name.
  WebRequestTest() { Base::ReplaceFile(app.AppDir() / "file", body); }

  // Steps frames until the request is done, whether it succeeded or failed; the caller has to look
  // at Error().
  WebRequest Fetch(std::string url, WebRequestOptions options = {}) {
    WebRequest request = WebRequest::Get(std::move(url), std::move(options));
    app.StepUntil([&] { return request.IsDone(); });
    return request;
  }

  const std::string body = std::string(1000, 'x');
  Testing::TestApp app;
  TestServer server{app.AppDir()};
};

TEST_F(WebRequestTest, FetchesOverHttpAndFromAnyLocalPath) {
  // In a URL the percent sign, the question mark and the hash would have a meaning of their own;
  // in a path they are plain characters.
  const auto odd = app.AppDir() / "50% 潮?#.json";
  Base::ReplaceFile(odd, body);
  for (const std::string& url : {server.Url() + "/file", odd.string()}) {
    const WebRequest request = Fetch(url);
    EXPECT_EQ(request.Error(), "") << url;
    EXPECT_EQ(request.Text(), body) << url;
  }
}

TEST_F(WebRequestTest, EveryFaultEndsInAnErrorAndNoBody) {
  const std::pair<Fault, std::string> cases[] = {
      {Fault::NotFound, "404"},           {Fault::ServerError, "500"},
      {Fault::RedirectLoop, "redirects"}, {Fault::RedirectToLocalFile, "file"},
      {Fault::CutShort, "closed"},        {Fault::NeverEnds, "longer than 100000"},
      {Fault::Stalls, "timeout"},
  };
  for (const auto& [fault, message] : cases) {
    server.SetFault("file", fault);
    // Only the stalling case gets a time-out, of 1. The usual body of 1000 bytes is well within
    // the limit, so just the endless one runs into it.
    const WebRequest request =
        Fetch(server.Url() + "/file", {.Timeout = fault == Fault::Stalls, .MaxBodySize = 100'000});
    EXPECT_THAT(request.Error(), HasSubstr(message));
    // Some of these faults come after part of the body has arrived, and that part must not show.
    EXPECT_EQ(request.Text(), "") << message;
  }
  const TestServer untrusted(app.AppDir(), TestServer::Scheme::UntrustedHttps);
  EXPECT_THAT(Fetch(untrusted.Url() + "/file").Error(), HasSubstr("certificate"));
  EXPECT_THAT(Fetch(TestServer::DeadUrl()).Error(), HasSubstr("connect"));
}

// The variable is set before the first fetch here, as the authorities' file is looked up when the
// first transfer begins. It is static because putenv keeps the pointer, which must stay valid
// after the test.
TEST_F(WebRequestTest, TrustsTheNamedAuthoritiesAndRedirectsFromHttpsOnlyToHttps) {
  // The environment keeps this very text, so that a later change of it shows.
  static std::string variable = "CURL_CA_BUNDLE=" + TestServer::AuthorityFile().string();
  ::putenv(variable.data());
  TestServer secure(app.AppDir(), TestServer::Scheme::Https);
  TestServer alsoSecure(app.AppDir(), TestServer::Scheme::Https);
  const struct {
    TestServer* From;
    TestServer* To;
    std::string Error;
  } cases[] = {
      {&server, &secure, ""},
      {&secure, &alsoSecure, ""},
      {&secure, &server, "not supported"},
  };
  for (const auto& [from, to, error] : cases) {
    from->SetRedirectTarget(to->Url());
    from->SetFault("file", Fault::RedirectAway);
    const WebRequest request = Fetch(from->Url() + "/file");
    // An empty text is part of any message, so the check after this one cannot tell success from
    // failure by itself.
    EXPECT_EQ(request.Error().empty(), error.empty()) << from->Url() << " to " << to->Url();
    EXPECT_THAT(request.Error(), HasSubstr(error));
    EXPECT_EQ(request.Text(), error.empty() ? body : "");
    // The servers are used again: the last case leads to the first server, which would otherwise
    // redirect once more.
    from->ClearFaults();
  }

  // The file was named once, when the first transfer began.
  std::ranges::fill(variable.begin() + variable.find('=') + 1, variable.end(), 'x');
  EXPECT_EQ(Fetch(secure.Url() + "/file").Error(), "");
}

TEST_F(WebRequestTest, EveryRedirectThatIsFollowedTakesFromTheRepeatedRequests) {
  const int codes[] = {300, 301, 302, 303, 304, 305, 306, 307, 308, 399};
  // Each is followed while there are repeated requests left.
  for (const int code : codes) {
    server.SetRedirectStatus(code);
    // With a count of 1 the server redirects once and then serves the file, so the body arrives.
    server.SetFault("file", Fault::RedirectLoop, 1);
    EXPECT_EQ(Fetch(server.Url() + "/file").Text(), body) << code;
  }
  // Empties the allowance that requests share. The bound ends the loop even if the allowance keeps
  // refilling.
  for (int i = 0; i < 10'000 && RepeatedRequests::TryTake(); ++i) {
  }
  // Then a redirect that would be followed is refused, whatever its status.
  for (const int code : codes) {
    server.SetRedirectStatus(code);
    server.SetFault("file", Fault::RedirectLoop);
    // The count below is then of this status alone.
    server.ClearRequests();
    EXPECT_THAT(Fetch(server.Url() + "/file").Error(), HasSubstr("repeated or redirected")) << code;
    EXPECT_LT(server.Requests("file").size(), 5) << code;
  }
}

TEST_F(WebRequestTest, FramesGoOnWhileABodyArrives) {
  server.SetFault("file", Fault::Stalls);
  WebRequest aborted = WebRequest::Get(server.Url() + "/file");
  const WebRequest resumed = WebRequest::Get(server.Url() + "/file");
  // The request is a temporary and is gone at the end of this statement, so its completion must
  // never be announced.
  WebRequest::Get(server.Url() + "/file").Completed().Subscribe([] {
    ADD_FAILURE() << "it was dropped";
  });
  // A stalled response stops halfway, here at 500 of 1000 bytes. Both requests are then in the
  // middle of their transfer.
  app.StepUntil([&] { return resumed.DownloadProgress() == 0.5f; });

  aborted.Abort();
  app.StepUntil([&] { return aborted.IsDone(); });
  EXPECT_EQ(aborted.Error(), "Request aborted");
  // Lets the stalled response go on, so the second half joins the first.
  server.ClearFaults();
  app.StepUntil([&] { return resumed.IsDone(); });
  EXPECT_EQ(resumed.Text(), body);
}

// What a sink was handed, kept apart from the sink, which is let go before the request is done.
struct SinkRecord {
  // Nothing here locks these fields, so the test reads them only once the request has completed.
  std::string Bytes;
  int Finishes = 0;
  bool IsReleased = false;
  bool WasOnTheMainThread = false;
};

class RecordingSink final : public IDownloadSink {
 public:
  RecordingSink(std::shared_ptr<SinkRecord> record, std::size_t failAfter)
      : _record(std::move(record)), _failAfter(failAfter) {}
  ~RecordingSink() override { _record->IsReleased = true; }

  void Write(std::string_view bytes) override {
    _record->WasOnTheMainThread |= std::this_thread::get_id() == MainThread;
    // Appended before the check, so the record also holds the piece that went over the limit.
    _record->Bytes.append(bytes);
    if (_record->Bytes.size() > _failAfter) throw Base::IoError("The disk is full");
  }
  void Finish() override { ++_record->Finishes; }

  // Initialized before main begins, and so on the main thread.
  static inline const std::thread::id MainThread = std::this_thread::get_id();

 private:
  std::shared_ptr<SinkRecord> _record;
  std::size_t _failAfter;
};

TEST_F(WebRequestTest, ASinkTakesTheBodyInOrderAndIsLetGoBeforeTheRequestIsDone) {
  std::string large(8 << 20, '\0');
  // Each group of four bytes holds its own offset, so a piece that is lost, repeated or out of
  // place shows in the comparison.
  for (std::size_t i = 0; i < large.size(); i += 4) std::memcpy(&large[i], &i, 4);
  Base::ReplaceFile(app.AppDir() / "large", large);

  const struct {
    Fault Kind;
    std::size_t FailAfter;
    std::string Error;
  } cases[] = {
      {Fault::None, SIZE_MAX, ""},
      {Fault::None, 1 << 20, "The disk is full"},
      {Fault::CutShort, SIZE_MAX, "closed"},
  };
  for (const auto& [fault, failAfter, error] : cases) {
    server.SetFault("large", fault);
    const auto record = std::make_shared<SinkRecord>();
    // The options hold the only pointer to the sink, so its destructor shows when the request lets
    // go of it. Sending is a separate step, which leaves time to subscribe first.
    WebRequest request(
        server.Url() + "/large",
        {.MaxBodySize = large.size(), .Sink = std::make_shared<RecordingSink>(record, failAfter)});
    bool wasReleased = false;
    // Taken at the moment of completion, since a look after the loop could not tell whether the
    // release came before it.
    request.Completed().Subscribe([&] { wasReleased = record->IsReleased; });
    request.Send();
    app.StepUntil([&] { return request.IsDone(); });

    EXPECT_THAT(request.Error(), HasSubstr(error)) << error;
    EXPECT_TRUE(wasReleased) << error;
    EXPECT_FALSE(record->WasOnTheMainThread) << error;
    // Finish tells the sink that the body is whole, so neither a full disk nor a cut connection
    // may lead to it.
    EXPECT_EQ(record->Finishes, error.empty() ? 1 : 0) << error;
    EXPECT_EQ(request.Text(), "") << error;
    // After a failure the sink may hold less than the whole, but what it holds must be the
    // beginning of the body.
    EXPECT_TRUE(record->Bytes == large.substr(0, record->Bytes.size())) << error;
    if (error.empty()) {
      EXPECT_EQ(record->Bytes.size(), large.size());
    }
  }
}

TEST_F(WebRequestTest, ASinkWhoseWorkersCannotStartFailsItsRequestAndGivesItsBudgetBack) {
#ifdef TIDEWELL_SANITIZED
  GTEST_SKIP() << "The address space cannot be capped under a sanitizer.";
#endif
  const std::string url = server.Url() + "/large";
  Base::ReplaceFile(app.AppDir() / "large", std::string(1 << 20, 'x'));
  const auto fetchToSink = [&](const std::shared_ptr<SinkRecord>& record) {
    return Fetch(
        url, {.MaxBodySize = 1 << 20, .Sink = std::make_shared<RecordingSink>(record, SIZE_MAX)});
  };
  // The transfer thread is started, and the sinks' workers are not.
  EXPECT_EQ(Fetch(url).Error(), "");
  {
    // Room for what a transfer takes, and not for the stack of another thread.
    const Testing::ProcessLimit memory(RLIMIT_AS, Testing::AddressSpace() + (6 << 20));
    // An emulator keeps the address space of its own.
    if (std::unique_ptr<char[]>(new (std::nothrow) char[16 << 20])) {
      // Reached when 16 MiB could be had although the limit leaves only 6, which means that the
      // limit has no effect.
      GTEST_SKIP() << "The address space cannot be capped here.";
    }
    // More than the sinks' budget would hold if each of them kept what it took.
    for (int i = 0; i < 80; ++i) {
      const auto record = std::make_shared<SinkRecord>();
      EXPECT_THAT(fetchToSink(record).Error(), HasSubstr("No thread could be started")) << i;
      EXPECT_TRUE(record->IsReleased) << i;
      EXPECT_EQ(record->Finishes, 0) << i;
    }
  }
  // The limit ended with the block above. Workers can start now, so the earlier failures must have
  // left neither a lasting error nor a used-up budget.
  const auto record = std::make_shared<SinkRecord>();
  EXPECT_EQ(fetchToSink(record).Error(), "");
  EXPECT_EQ(record->Finishes, 1);
  EXPECT_EQ(record->Bytes.size(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// A sink that takes nothing until it is opened, as a disk that has fallen far behind.
class GatedSink final : public IDownloadSink {
 public:
  void Write(std::string_view bytes) override {
    std::unique_lock lock(_mutex);
    // Counted before the wait and the size after it: a blocked piece shows in Writes() but not yet
    // in Size(). Waiting releases the lock, so the other methods can be called meanwhile.
    ++_writes;
    _opened.wait(lock, [&] { return _isOpen; });
    _size += bytes.size();
  }
  void Finish() override {
    const std::lock_guard lock(_mutex);
    _isFinished = true;
  }

  void Open() {
    {
      // Set under the lock, so that a writer cannot miss the change between testing the flag and
      // falling asleep. Once open, the sink stays open.
      const std::lock_guard lock(_mutex);
      _isOpen = true;
    }
    _opened.notify_all();
  }

  std::size_t Size() {
    const std::lock_guard lock(_mutex);
    return _size;
  }

  // The pieces that it was handed, the one that waits for it to open included.
  int Writes() {
    const std::lock_guard lock(_mutex);
    return _writes;
  }

  bool IsFinished() {
    const std::lock_guard lock(_mutex);
    return _isFinished;
  }

 private:
  std::mutex _mutex;
  std::condition_variable _opened;
  bool _isOpen = false;
  std::size_t _size = 0;
  int _writes = 0;
  bool _isFinished = false;
};

TEST_F(WebRequestTest, ABodyThatItsSinkHoldsBackStallsNoOtherRequest) {
  // More than the sinks' budget of 16 MiB, so the transfer cannot complete while the sink is
  // closed.
  const std::string large(24 << 20, 'y');
  Base::ReplaceFile(app.AppDir() / "large", large);
  Base::ReplaceFile(app.AppDir() / "stalls", body);
  server.SetFault("stalls", Fault::Stalls);
  const auto sink = std::make_shared<GatedSink>();
  const struct Opener {
    // Opens the sink on any way out, a failed ASSERT included, so that no worker is left blocked
    // when the app and the server are torn down.
    ~Opener() { Sink->Open(); }
    std::shared_ptr<GatedSink> Sink;
  } opener{sink};

  // A second is a long wait for the held-back body, but its time-out counts none of it.
  const WebRequest held = WebRequest::Get(
      server.Url() + "/large", {.Timeout = 1, .MaxBodySize = large.size(), .Sink = sink});
  // Just under the budget, so the queue is nearly full and the transfer about to be held back.
  app.StepUntil([&] { return held.DownloadedBytes() >= (15 << 20); });

  // Each of these takes a few frames, or a second for the time-out, unless the transfers wait for
  // the held-back body.
  const auto soon = [&](const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline turns a hang into a failed assertion. The condition is evaluated once more on
    // return, to tell which of the two ended the loop.
    app.StepUntil([&] { return condition() || std::chrono::steady_clock::now() > deadline; });
    return condition();
  };
  const WebRequest small = WebRequest::Get(server.Url() + "/file");
  ASSERT_TRUE(soon([&] { return small.IsDone(); }));
  EXPECT_EQ(small.Text(), body);

  WebRequest aborted = WebRequest::Get(server.Url() + "/stalls");
  // Waits for the first bytes, so that the abort meets a transfer that is under way.
  ASSERT_TRUE(soon([&] { return aborted.DownloadedBytes() > 0; }));
  aborted.Abort();
  ASSERT_TRUE(soon([&] { return aborted.IsDone(); }));
  EXPECT_EQ(aborted.Error(), "Request aborted");

  const WebRequest timedOut = WebRequest::Get(server.Url() + "/stalls", {.Timeout = 1});
  ASSERT_TRUE(soon([&] { return timedOut.IsDone(); }));
  EXPECT_EQ(timedOut.Error(), "Request timeout");

  // The request before this one took a second to time out, so the held one has by now outlasted
  // its own time-out of 1.
  EXPECT_FALSE(held.IsDone());
  EXPECT_LT(held.DownloadedBytes(), large.size());
  sink->Open();
  app.StepUntil([&] { return held.IsDone(); });
  EXPECT_EQ(held.Error(), "");
  EXPECT_EQ(sink->Size(), large.size());
}

TEST_F(WebRequestTest, AnAbortedTransferHandsItsSinkNoMoreOfWhatItQueued) {
  // Many pieces wait behind the one that the sink holds: those of a body that fills the queues, or
  // of one that has arrived whole.
  const struct {
    // The first body exceeds the queues and is aborted after 4 of its 24 MiB; the second, of 1
    // MiB, is aborted once all of it has arrived.
    std::size_t Size;
    std::size_t AbortAfter;
  } cases[] = {{24 << 20, 4 << 20}, {1 << 20, 1 << 20}};
  for (const auto& [size, abortAfter] : cases) {
    Base::ReplaceFile(app.AppDir() / "large", std::string(size, 'y'));
    const auto sink = std::make_shared<GatedSink>();
    const struct Opener {
      ~Opener() { Sink->Open(); }
      std::shared_ptr<GatedSink> Sink;
    } opener{sink};

    WebRequest request =
        WebRequest::Get(server.Url() + "/large", {.MaxBodySize = size, .Sink = sink});
    app.StepUntil([&] { return request.DownloadedBytes() >= abortAfter; });
    // The order matters: if the sink were opened first, it could rightly take more pieces before
    // the abort.
    request.Abort();
    sink->Open();
    app.StepUntil([&] { return request.IsDone(); });
    EXPECT_EQ(request.Error(), "Request aborted") << size;
    // One is the piece that was already waiting inside Write when the abort came; there is none if
    // the worker had not got that far.
    EXPECT_LE(sink->Writes(), 1) << size;
    EXPECT_FALSE(sink->IsFinished()) << size;
  }
}

TEST_F(WebRequestTest, ASinkIsHandedWhatArrivedBeforeTheTransferStalled) {
  // Its first half is less than the pieces that the sinks are handed once gathered.
  const std::string stalled(20 << 10, 'z');
  Base::ReplaceFile(app.AppDir() / "stalls", stalled);
  server.SetFault("stalls", Fault::Stalls);
  const auto sink = std::make_shared<GatedSink>();
  // Open from the start, so only the gathering of pieces could keep bytes from it.
  sink->Open();

  const WebRequest request =
      WebRequest::Get(server.Url() + "/stalls", {.MaxBodySize = stalled.size(), .Sink = sink});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  app.StepUntil([&] {
    return sink->Size() == stalled.size() / 2 || std::chrono::steady_clock::now() > deadline;
  });
  // Checked again because the loop also ends at its deadline. Half of 20 KiB is 10 KiB, which must
  // reach the sink while the request is still running.
  EXPECT_EQ(sink->Size(), stalled.size() / 2);
  EXPECT_FALSE(request.IsDone());

  server.ClearFaults();
  app.StepUntil([&] { return request.IsDone(); });
  EXPECT_EQ(request.Error(), "");
  EXPECT_EQ(sink->Size(), stalled.size());
}

}  // namespace
}  // namespace Engine
