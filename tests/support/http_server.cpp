#include "support/http_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Only the standard library and the C interface, since this may be compiled against another
// standard library than the code that uses it.
#include "support/test_server.h"

namespace Testing {
namespace {

constexpr int ThreadCount = 40;
constexpr auto Ipv4Address = "127.0.0.1";
constexpr auto Ipv6Address = "::1";
constexpr auto ContentType = "application/octet-stream";

using Key = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;
using Certificate = std::unique_ptr<X509, void (*)(X509*)>;

Key NewKey() { return {EVP_EC_gen("P-256"), &EVP_PKEY_free}; }

// A certificate for the key, valid for an hour, that the issuer signs. With no issuer it signs
// itself.
Certificate Issue(const char* commonName, EVP_PKEY* key, const std::vector<std::string>& extensions,
                  X509* issuer = nullptr, EVP_PKEY* issuerKey = nullptr) {
  static long serial = 0;
  Certificate certificate(X509_new(), &X509_free);
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), ++serial);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), issuer ? X509_get_subject_name(issuer) : name);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), key);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer ? issuer : certificate.get(), certificate.get(), nullptr, nullptr,
                 0);
  for (const std::string& extension : extensions) {
    const std::size_t colon = extension.find(':');
    X509_EXTENSION* made = X509V3_EXT_conf(nullptr, &context, extension.substr(0, colon).c_str(),
                                           extension.substr(colon + 1).c_str());
    X509_add_ext(certificate.get(), made, -1);
    X509_EXTENSION_free(made);
  }
  X509_sign(certificate.get(), issuerKey ? issuerKey : key, EVP_sha256());
  return certificate;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

// A folder of its own, removed with what it holds.
struct Folder {
  Folder() {
    std::string name = (std::filesystem::temp_directory_path() / "tidewell-XXXXXX").string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("No temporary folder could be made.");
    Path = name;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }

  std::filesystem::path Path;
};

// One authority for the whole process, so that a program started with its file trusts every Https
// server of the test.
struct Authority {
  Authority() { std::ofstream(File, std::ios::binary) << ToPem(Root.get()); }

  static std::string ToPem(X509* certificate) {
    const std::unique_ptr<BIO, int (*)(BIO*)> memory(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(memory.get(), certificate);
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &bytes);
    return {bytes, static_cast<std::size_t>(size)};
  }

  Folder Place;
  std::filesystem::path File = Place.Path / "authority.pem";
  Key RootKey = NewKey();
  Certificate Root = Issue("Tidewell test authority", RootKey.get(),
                           {"basicConstraints:critical,CA:TRUE",
                            "keyUsage:critical,keyCertSign,cRLSign", "subjectKeyIdentifier:hash"});
};

Authority& TheAuthority() {
  static Authority authority;
  return authority;
}

std::unique_ptr<httplib::Server> MakeServer(TestServer::Scheme scheme) {
  if (scheme == TestServer::Scheme::Http) return std::make_unique<httplib::Server>();
  const Key key = NewKey();
  // Its certificate is right in every way, except that no authority has signed it.
  if (scheme == TestServer::Scheme::UntrustedHttps) {
    const Certificate certificate = Issue(Ipv4Address, key.get(), {});
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
  }
  Authority& authority = TheAuthority();
  const Certificate certificate =
      Issue(Ipv4Address, key.get(),
            {"basicConstraints:CA:FALSE",
             "subjectAltName:IP:" + std::string(Ipv4Address) + ",IP:" + Ipv6Address,
             "extendedKeyUsage:serverAuth", "authorityKeyIdentifier:keyid"},
            authority.Root.get(), authority.RootKey.get());
  return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

class Server {
 public:
  struct Rule {
    Fault Kind;
    int Times;
  };

  Server(std::filesystem::path root, TestServer::Scheme scheme, bool isIpv6)
      : Root(std::move(root)), _server(MakeServer(scheme)) {
    _server->new_task_queue = [this] {
      auto* workers = new httplib::ThreadPool(ThreadCount);
      _hasWorkers = true;
      _hasWorkers.notify_all();
      return workers;
    };
    _server->set_tcp_nodelay(true);
    _server->set_keep_alive_max_count(10'000);
    _server->set_keep_alive_timeout(1);
    _server->set_socket_options([this](socket_t socket) { _listener = socket; });
    _server->Get(".*",
                 [this](const auto& request, auto& response) { Serve(request.path, response); });
    const int port = _server->bind_to_any_port(isIpv6 ? Ipv6Address : Ipv4Address);
    // The library's own backlog of 5 would make a burst of connections wait for a second.
    ::listen(_listener, SOMAXCONN);
    Url = std::string(scheme == TestServer::Scheme::Http ? "http://" : "https://") +
          (isIpv6 ? std::string("[") + Ipv6Address + "]" : std::string(Ipv4Address)) + ':' +
          std::to_string(port);
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Its threads exist once this returns, so that a test may then limit what a process can take.
    _hasWorkers.wait(false);
  }

  ~Server() {
    ChangeRules([this] { Rules.clear(); });
    _server->stop();
    _thread.join();
  }

  template <class Change>
  void ChangeRules(Change change) {
    const std::lock_guard lock(Mutex);
    change();
    _rulesChanged.notify_all();
  }

  std::string Url;
  std::string RedirectTarget;
  int RedirectStatus = 302;
  std::mutex Mutex;
  std::filesystem::path Root;
  std::map<std::string, Rule> Rules;
  std::vector<std::string> Requests;

 private:
  void Serve(const std::string& path, httplib::Response& response) {
    std::unique_lock lock(Mutex);
    Requests.push_back(path);
    const Fault fault = TakeFault(path);
    const std::filesystem::path file = Root / path.substr(1);
    const std::string elsewhere = RedirectTarget + path;
    const int redirect = RedirectStatus;
    lock.unlock();

    if (fault == Fault::NotFound || !std::filesystem::is_regular_file(file)) {
      response.status = 404;
    } else if (fault == Fault::ServerError) {
      response.status = 500;
    } else if (fault == Fault::RedirectLoop) {
      response.set_redirect(path, redirect);
    } else if (fault == Fault::RedirectAway) {
      response.set_redirect(elsewhere, redirect);
    } else if (fault == Fault::RedirectToLocalFile) {
      response.set_redirect("file://" + file.string(), redirect);
    } else if (fault == Fault::NeverEnds) {
      response.set_chunked_content_provider(ContentType, [](std::size_t, httplib::DataSink& sink) {
        static const std::string filler(1 << 16, ' ');
        return sink.write(filler.data(), filler.size());
      });
    } else if (fault == Fault::CutShort || fault == Fault::Stalls) {
      ServeInHalves(path, ReadFile(file), fault, response);
    } else {
      response.body = ReadFile(file);
      if (fault == Fault::Altered) response.body.at(response.body.size() / 2) ^= 1;
    }
  }

  void ServeInHalves(const std::string& path, const std::string& body, Fault fault,
                     httplib::Response& response) {
    response.set_content_provider(body.size(), ContentType,
                                  [=, this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    const std::size_t half = body.size() / 2;
                                    if (!sink.write(body.data(), half) || fault == Fault::CutShort)
                                      return false;
                                    WaitWhileStalled(path);
                                    return sink.write(body.data() + half, body.size() - half);
                                  });
  }

  Fault TakeFault(const std::string& path) {
    for (auto& [part, rule] : Rules) {
      if (rule.Times == 0 || path.find(part) == path.npos) continue;
      if (rule.Times > 0) --rule.Times;
      return rule.Kind;
    }
    return Fault::None;
  }

  void WaitWhileStalled(const std::string& path) {
    std::unique_lock lock(Mutex);
    _rulesChanged.wait(lock, [&] {
      return std::ranges::none_of(Rules, [&](const auto& entry) {
        return entry.second.Kind == Fault::Stalls && path.find(entry.first) != path.npos;
      });
    });
  }

  std::condition_variable _rulesChanged;
  std::unique_ptr<httplib::Server> _server;
  socket_t _listener = -1;
  std::atomic<bool> _hasWorkers = false;
  std::thread _thread;
};

}  // namespace
}  // namespace Testing

namespace {

using Testing::Fault;
using Testing::Server;

// An error must not leave through the C interface, whose caller may not be able to catch it.
template <class Step>
bool Attempt(Step step) noexcept {
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

TestHttpServer* TestHttpServerStart(const char* root, int scheme, int isIpv6) {
  Server* server = nullptr;
  Attempt([&] {
    server = new Server(root, static_cast<Testing::TestServer::Scheme>(scheme), isIpv6 != 0);
  });
  return reinterpret_cast<TestHttpServer*>(server);
}

void TestHttpServerStop(TestHttpServer* server) {
  Attempt([&] { delete reinterpret_cast<Server*>(server); });
}

const char* TestHttpServerUrl(const TestHttpServer* server) {
  return reinterpret_cast<const Server*>(server)->Url.c_str();
}

const char* TestHttpServerAuthorityFile() {
  static std::string file;
  Attempt([] { file = Testing::TheAuthority().File.string(); });
  return file.c_str();
}

void TestHttpServerSetRedirectTarget(TestHttpServer* server, const char* baseUrl) {
  auto& impl = *reinterpret_cast<Server*>(server);
  Attempt([&] {
    const std::lock_guard lock(impl.Mutex);
    impl.RedirectTarget = baseUrl;
  });
}

void TestHttpServerSetRedirectStatus(TestHttpServer* server, int status) {
  auto& impl = *reinterpret_cast<Server*>(server);
  Attempt([&] {
    const std::lock_guard lock(impl.Mutex);
    impl.RedirectStatus = status;
  });
}

void TestHttpServerSetRoot(TestHttpServer* server, const char* root) {
  auto& impl = *reinterpret_cast<Server*>(server);
  Attempt([&] {
    const std::lock_guard lock(impl.Mutex);
    impl.Root = root;
  });
}

void TestHttpServerSetFault(TestHttpServer* server, const char* pathPart, int fault, int times) {
  auto& impl = *reinterpret_cast<Server*>(server);
  Attempt([&] { impl.ChangeRules([&] { impl.Rules[pathPart] = {Fault(fault), times}; }); });
}

void TestHttpServerClearFaults(TestHttpServer* server) {
  auto& impl = *reinterpret_cast<Server*>(server);
  Attempt([&] { impl.ChangeRules([&] { impl.Rules.clear(); }); });
}

void TestHttpServerRequests(const TestHttpServer* server, const char* pathPart,
                            void (*take)(void* context, const char* path), void* context) {
  auto& impl = *const_cast<Server*>(reinterpret_cast<const Server*>(server));
  Attempt([&] {
    const std::lock_guard lock(impl.Mutex);
    for (const std::string& path : impl.Requests) {
      if (path.find(pathPart) != path.npos) take(context, path.c_str());
    }
  });
}

void TestHttpServerClearRequests(TestHttpServer* server) {
  auto& impl = *reinterpret_cast<Server*>(server);
  Attempt([&] {
    const std::lock_guard lock(impl.Mutex);
    impl.Requests.clear();
  });
}
