#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

// What a server can do wrong with a request.
enum class Fault {
  None,
  NotFound,
  ServerError,
  RedirectLoop,
  RedirectToLocalFile,  // To the very file that was asked for.
  CutShort,             // Closes the connection after half of the body.
  Altered,              // Changes one byte of the body.
  Stalls,               // Sends half of the body, and the rest when the fault is lifted.
  NeverEnds,
  RedirectAway,  // To the same path on the server that SetRedirectTarget names.
};

// A real HTTP server on loopback that serves a folder, and misbehaves on request. Safe from any
// thread.
class TestServer {
 public:
  // Https has a certificate from the authority in AuthorityFile(); UntrustedHttps has one that no
  // authority signed.
  enum class Scheme { Http, Https, UntrustedHttps };

  // The loopback address that it listens on: 127.0.0.1, or [::1].
  enum class Loopback { Ipv4, Ipv6 };

  explicit TestServer(std::filesystem::path root, Scheme scheme = Scheme::Http,
                      Loopback loopback = Loopback::Ipv4);
  ~TestServer();

  // Such as "http://127.0.0.1:4711" or "https://[::1]:4711".
  std::string Url() const;

  // A loopback URL where nothing listens.
  static std::string DeadUrl();

  // The PEM file of the certificate authority that this process made for its Https servers. A
  // program trusts it through the environment variable CURL_CA_BUNDLE.
  static std::filesystem::path AuthorityFile();

  // Where RedirectAway leads, such as another server's Url().
  void SetRedirectTarget(std::string baseUrl);

  // The status that the redirecting faults answer with, from 300 to 399; 302 until it is set.
  void SetRedirectStatus(int status);

  void SetRoot(std::filesystem::path root);

  // Applies the fault to the next `times` requests whose path contains `pathPart`, or with -1 to
  // all of them. It replaces an earlier fault for the same `pathPart`.
  void SetFault(std::string pathPart, Fault fault, int times = -1);
  void ClearFaults();

  // The paths asked for so far that contain `pathPart`, in order.
  std::vector<std::string> Requests(std::string_view pathPart = {}) const;
  void ClearRequests();

 private:
  class Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace Testing
