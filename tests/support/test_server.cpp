/*
 * Puts a class around an HTTP server with a C interface. Impl owns the server's handle from start
 * to stop, and the methods pass their arguments on through it, with strings as C strings and
 * enumerators as numbers.
 */
#include "support/test_server.h"

#include <stdexcept>

#include "support/http_server.h"

namespace Testing {

class TestServer::Impl {
 public:
  Impl(const std::filesystem::path& root, Scheme scheme, Loopback loopback)
      : Server(TestHttpServerStart(root.c_str(), static_cast<int>(scheme),
                                   loopback == Loopback::Ipv6)) {
    // A constructor that throws runs no destructor, so a null handle never reaches
    // TestHttpServerStop.
    if (!Server) throw std::runtime_error("The test server could not start.");
  }
  // A copy would stop the same server twice.
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() { TestHttpServerStop(Server); }

  TestHttpServer* const Server;
};

TestServer::TestServer(std::filesystem::path root, Scheme scheme, Loopback loopback)
    : _impl(std::make_unique<Impl>(root, scheme, loopback)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
TestServer::~TestServer() = default;

std::string TestServer::Url() const { return TestHttpServerUrl(_impl->Server); }

std::string TestServer::DeadUrl() { return "http://127.0.0.1:1"; }

std::filesystem::path TestServer::AuthorityFile() {
  const std::filesystem::path file = TestHttpServerAuthorityFile();
  // An empty path is how the server reports failure.
  if (file.empty()) throw std::runtime_error("The test authority could not be made.");
  return file;
}

void TestServer::SetRedirectTarget(std::string baseUrl) {
  TestHttpServerSetRedirectTarget(_impl->Server, baseUrl.c_str());
}

void TestServer::SetRedirectStatus(int status) {
  TestHttpServerSetRedirectStatus(_impl->Server, status);
}

void TestServer::SetRoot(std::filesystem::path root) {
  TestHttpServerSetRoot(_impl->Server, root.c_str());
}

void TestServer::SetFault(std::string pathPart, Fault fault, int times) {
  TestHttpServerSetFault(_impl->Server, pathPart.c_str(), static_cast<int>(fault), times);
}

void TestServer::ClearFaults() { TestHttpServerClearFaults(_impl->Server); }

std::vector<std::string> TestServer::Requests(std::string_view pathPart) const {
  std::vector<std::string> matching;
  // A view need not end in a null character, so it is copied into a string first. The lambda
  // captures nothing, as a C function pointer requires, and reaches the vector through the context
  // pointer.
  TestHttpServerRequests(
      _impl->Server, std::string(pathPart).c_str(),
      [](void* context, const char* path) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(path);
      },
      &matching);
  return matching;
}

void TestServer::ClearRequests() { TestHttpServerClearRequests(_impl->Server); }

}  // namespace Testing
