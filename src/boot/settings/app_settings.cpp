#include "boot/settings/app_settings.h"

#include "boot/settings/environment_defaults.h"
#include "content/resources/runtime_properties.h"
#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/base/json.h"
#include "platform/engine/application.h"

// Remote load paths name the content server by this property.
TIDEWELL_AT_LOAD = (Vantory::RuntimeProperties::Register("AppSettingsJson.VantoryCdnServerBaseUrl",
                                                         AppSettingsJson::VantoryCdnServerBaseUrl),
                    0);

AppSettingsJson& AppSettingsJson::Instance() {
  static Base::Immortal<AppSettingsJson> instance;
  return *instance;
}

std::string AppSettingsJson::VantoryCdnServerBaseUrl() {
  const std::optional<std::string>& server = Instance().EnvironmentSettings.CdnServerBaseUrl;
  if (!server) throw Base::InvalidOperationError("The settings have not been read yet.");
  return Base::JoinPath(*server, "client-assets");
}

AppSettingsJson AppSettingsJson::Parse(std::string_view text) {
  using Defaults = Quillon::Config::EnvironmentDefaults;
  const auto orDefault = [](std::optional<std::string>& value, std::string_view fallback) {
    if (!value) value = fallback;
  };

  auto settings = Base::FromJsonText<AppSettingsJson>(text);
  EnvironmentSettingsJson& values = settings.EnvironmentSettings;
  if (values.HalcyonConfig == "") values.HalcyonConfig.reset();
  orDefault(values.ServerEnvironment, Defaults::ServerEnvironment);
  orDefault(values.GameServerBaseUrl, Defaults::GameServerBaseUrl);
  orDefault(values.CdnServerBaseUrl, Defaults::CdnServerBaseUrl);
  orDefault(values.UnifiedMessagingEnvironment, Defaults::UnifiedMessagingEnvironment);
  orDefault(values.HalcyonConfig, Defaults::HalcyonConfig);
  orDefault(values.ExperimentationConfig, Defaults::ExperimentationConfig);
  orDefault(values.BrevikClientConfig, Defaults::BrevikClientConfig);
  orDefault(values.BulletinBoardBaseUrl, Defaults::BulletinBoardBaseUrl);
  return settings;
}

std::string Quillon::Config::AppSettingsPathUtils::AppSettingsJsonGenerationPath() {
  return Engine::Application::StreamingAssetsPath() / AppSettingsJsonFileName;
}
