#include "platform/engine/web_request.h"

#include <gmock/gmock.h>

#include "platform/base/files.h"
#include "support/test_app.h"
#include "support/test_server.h"

namespace Engine {
namespace {

using Testing::Fault;
using testing::HasSubstr;
using Testing::TestServer;

class WebRequestTest : public testing::Test {
 protected:
  WebRequestTest() { Base::ReplaceFile(app.AppDir() / "file", body); }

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
    const WebRequest request =
        Fetch(server.Url() + "/file", {.Timeout = fault == Fault::Stalls, .MaxBodySize = 100'000});
    EXPECT_THAT(request.Error(), HasSubstr(message));
    EXPECT_EQ(request.Text(), "") << message;
  }
  const TestServer untrusted(app.AppDir(), TestServer::Scheme::UntrustedHttps);
  EXPECT_THAT(Fetch(untrusted.Url() + "/file").Error(), HasSubstr("certificate"));
  EXPECT_THAT(Fetch(TestServer::DeadUrl()).Error(), HasSubstr("connect"));
}

TEST_F(WebRequestTest, TrustsTheNamedAuthoritiesAndRedirectsFromHttpsOnlyToHttps) {
  ::setenv("CURL_CA_BUNDLE", TestServer::AuthorityFile().c_str(), 1);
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
    EXPECT_EQ(request.Error().empty(), error.empty()) << from->Url() << " to " << to->Url();
    EXPECT_THAT(request.Error(), HasSubstr(error));
    EXPECT_EQ(request.Text(), error.empty() ? body : "");
    from->ClearFaults();
  }
}

TEST_F(WebRequestTest, FramesGoOnWhileABodyArrives) {
  server.SetFault("file", Fault::Stalls);
  WebRequest aborted = WebRequest::Get(server.Url() + "/file");
  const WebRequest resumed = WebRequest::Get(server.Url() + "/file");
  WebRequest::Get(server.Url() + "/file").Completed().Subscribe([] {
    ADD_FAILURE() << "it was dropped";
  });
  app.StepUntil([&] { return resumed.DownloadProgress() == 0.5f; });

  aborted.Abort();
  app.StepUntil([&] { return aborted.IsDone(); });
  EXPECT_EQ(aborted.Error(), "Request aborted");
  server.ClearFaults();
  app.StepUntil([&] { return resumed.IsDone(); });
  EXPECT_EQ(resumed.Text(), body);
}

}  // namespace
}  // namespace Engine
