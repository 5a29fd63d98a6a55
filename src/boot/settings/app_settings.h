#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json.h"
#include "platform/base/json_record.h"

// Which servers and service configurations the application uses.
struct EnvironmentSettingsJson {
  std::optional<std::string> ServerEnvironment;
  std::optional<std::string> GameServerBaseUrl;
  std::optional<std::string> CdnServerBaseUrl;
  std::optional<std::string> UnifiedMessagingEnvironment;
  std::optional<std::string> HalcyonConfig;
  std::optional<std::string> ExperimentationConfig;
  std::optional<std::string> BrevikClientConfig;
  std::optional<std::string> OstaraAuthCryptSecretKey;  // Never log or show it.
  std::optional<std::string> BulletinBoardBaseUrl;
  TIDEWELL_JSON_RECORD(ServerEnvironment, GameServerBaseUrl, CdnServerBaseUrl,
                       UnifiedMessagingEnvironment, HalcyonConfig, ExperimentationConfig,
                       BrevikClientConfig, OstaraAuthCryptSecretKey, BulletinBoardBaseUrl)

  friend bool operator==(const EnvironmentSettingsJson&, const EnvironmentSettingsJson&) = default;
};

// The contents of the settings file. Main thread only.
struct AppSettingsJson {
  // The process's settings. Every value is none until the boot has read the file; after that only
  // the secret key can be. Only the boot writes them.
  static AppSettingsJson& Instance();

  // The address that remote content is loaded from. Raises an InvalidOperationError before the boot
  // has read the file.
  static std::string VantoryCdnServerBaseUrl();

  // Reads the file's text, with defaults for what it lacks. Raises a JsonError, which never quotes
  // the text. A member that is not a setting is ignored, with a warning on the console that names
  // it, and never its value.
  static AppSettingsJson Parse(std::string_view text);

  EnvironmentSettingsJson EnvironmentSettings;
  TIDEWELL_JSON_RECORD(EnvironmentSettings)

 private:
  static void WarnOfUnknownSettings(const Base::Json& json);
};

namespace Quillon::Config {

class AppSettingsPathUtils {
 public:
  // The settings file in the streaming-assets folder: where a build puts it, and where it is read.
  static std::string AppSettingsJsonGenerationPath();
  static std::string AppSettingsJsonFilePath() { return AppSettingsJsonGenerationPath(); }

 private:
  static constexpr std::string_view AppSettingsJsonFileName = "app_settings.json";
};

}  // namespace Quillon::Config
