#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_server.h"

// A copy of the sample's application and first release, served on loopback.
class DeployedSample {
 public:
  static std::filesystem::path Built(const std::string& name);

  explicit DeployedSample(Testing::TestServer::Scheme scheme = Testing::TestServer::Scheme::Http);

  // Writes the settings file.
  void PointAt(const std::string& serverUrl) const;

  // The names of the bundles that were asked for since the last call, sorted.
  std::vector<std::string> TakeBundleRequests();

  // Every file in the cache that is temporary, or a bundle that neither release has.
  std::vector<std::string> BadCacheFiles() const;

  const Testing::TempDir Folder;
  const std::filesystem::path App = Folder / "app";
  const std::filesystem::path Data = Folder / "data";
  const std::filesystem::path Web = Folder / "web";
  Testing::TestServer Server;
};
