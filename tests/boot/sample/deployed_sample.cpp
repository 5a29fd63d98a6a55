/*
 * Builds a temporary deployment: copies the built application and first release into a temporary
 * folder, serves that release and writes settings that point the application at the server. Tests
 * then run the application and ask which bundles it fetched and what its cache holds.
 */
#include "deployed_sample.h"

#include <algorithm>
#include <set>

#include "platform/base/files.h"
#include "support/test_content.h"

namespace fs = std::filesystem;

fs::path DeployedSample::Built(const std::string& name) {
  return fs::path(TIDEWELL_SAMPLE_DIR) / name;
}

DeployedSample::DeployedSample(Testing::TestServer::Scheme scheme) : Server(Web, scheme) {
  fs::copy(Built("app"), App, fs::copy_options::recursive);
  fs::copy(Built("server-1"), Web, fs::copy_options::recursive);
  // Comes after the copy of the application, into whose folder the settings file goes.
  PointAt(Server.Url());
}

void DeployedSample::PointAt(const std::string& serverUrl) const {
  Base::ReplaceFile(App / "app_settings.json",
                    R"({"EnvironmentSettings": {"CdnServerBaseUrl": ")" + serverUrl + "\"}}");
}

std::vector<std::string> DeployedSample::TakeBundleRequests() {
  std::vector<std::string> names;
  // Repeats stay in the list, so a bundle fetched twice shows up twice.
  for (const fs::path path : Server.Requests(".bundle")) names.push_back(path.stem());
  std::ranges::sort(names);
  Server.ClearRequests();
  return names;
}

std::vector<std::string> DeployedSample::BadCacheFiles() const {
  std::set<std::string> published;
  for (const fs::path& root : {Built("server-1"), Built("server-2")}) {
    for (const std::string& file : Testing::FilesIn(root)) {
      // Keeps contents, not names, so a truncated or altered bundle matches nothing here.
      published.insert(Base::ReadFile(root / file));
    }
  }
  std::vector<std::string> bad;
  for (const std::string& file : Testing::FilesIn(Data)) {
    const bool isTemporary = file.ends_with(Base::FileReplacement::TemporaryExtension);
    const bool isBundle = file.find("bundle") != file.npos;
    if (isTemporary || (isBundle && !published.contains(Base::ReadFile(Data / file)))) {
      bad.push_back(file);
    }
  }
  return bad;
}
