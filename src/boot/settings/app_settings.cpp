/*
 * Turns the text of the settings file into a record whose gaps are filled from built-in defaults.
 * Parse reads the JSON into the record, warns of members that match no field, and only then
 * applies the defaults. The content server's address is read from the process-wide instance; what
 * is registered at load is the function, not its result, so the settings may be filled in later.
 */
#include "boot/settings/app_settings.h"

#include <algorithm>
#include <vector>

#include "boot/settings/environment_defaults.h"
#include "content/resources/runtime_properties.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/immortal.h"
#include "platform/base/json.h"
#include "platform/base/unicode.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"

// Remote load paths name the content server by this property.
TIDEWELL_AT_LOAD = (Vantory::RuntimeProperties::Register("AppSettingsJson.VantoryCdnServerBaseUrl",
                                                         AppSettingsJson::VantoryCdnServerBaseUrl),
                    0);

AppSettingsJson& AppSettingsJson::Instance() {
  // Made at the first call, so it does not matter which load-time code asks first.
  static Base::Immortal<AppSettingsJson> instance;
  return *instance;
}

std::string AppSettingsJson::VantoryCdnServerBaseUrl() {
  const std::optional<std::string>& server = Instance().EnvironmentSettings.CdnServerBaseUrl;
  // Parse always sets this member, so none means that no parsed settings have been stored yet.
  if (!server) throw Base::InvalidOperationError("The settings have not been read yet.");
  return Base::JoinPath(*server, "client-assets");
}

namespace {

// The names of the record's members, in their order.
template <class Record>
std::vector<std::string_view> NamesOf() {
  // Serves only to visit the fields: the values are ignored, and the names stay in step with the
  // record's own declaration.
  Record record;
  std::vector<std::string_view> names;
  Base::Detail::VisitJsonFields(record,
                                [&](std::string_view name, auto&) { names.push_back(name); });
  return names;
}

void WarnOfUnknown(const Base::Json& object, const std::vector<std::string_view>& names,
                   std::string_view where) {
  if (!object.is_object()) return;
  for (const auto& [member, value] : object.items()) {
    if (std::ranges::find(names, member) != names.end()) continue;
    std::string message = Base::Format("{0} has \"{1}\", which is not a setting and is ignored.",
                                       where, Base::EscapeControls(member));
    // Exact matches were skipped above, so a hit differs in case alone: "serverenvironment" brings
    // up "ServerEnvironment".
    const auto alike = std::ranges::find_if(
        names, [&](std::string_view name) { return Base::EqualsIgnoreCase(name, member); });
    if (alike != names.end())
      message += Base::Format(" Names are case-sensitive: \"{0}\".", *alike);
    message += " The settings are";
    for (const std::string_view name : names) message.append(" ").append(name);
    Engine::Console::LogWarning(message + ".");
  }
}

}  // namespace

// A misspelt setting would otherwise leave its default in force without a word.
void AppSettingsJson::WarnOfUnknownSettings(const Base::Json& json) {
  constexpr std::string_view File = "app_settings.json";
  WarnOfUnknown(json, NamesOf<AppSettingsJson>(), File);
  // The JSON is const here, so the indexing below could not add a missing member; it has to exist.
  if (!json.is_object() || !json.contains("EnvironmentSettings")) return;
  WarnOfUnknown(json["EnvironmentSettings"], NamesOf<EnvironmentSettingsJson>(),
                Base::Format("The \"EnvironmentSettings\" of {0}", File));
}

AppSettingsJson AppSettingsJson::Parse(std::string_view text) {
  using Defaults = Quillon::Config::EnvironmentDefaults;
  // Replaces only none. A text that the file gives stays as it is.
  const auto orDefault = [](std::optional<std::string>& value, std::string_view fallback) {
    if (!value) value = fallback;
  };

  const Base::Json json = Base::ParseJson(text);
  AppSettingsJson settings;
  Base::ReadJson(json, settings);
  // Runs after the reading, so a text that cannot be read raises its error before any warning is
  // logged.
  WarnOfUnknownSettings(json);
  EnvironmentSettingsJson& values = settings.EnvironmentSettings;
  // This text counts as not given. The reset must come before the defaults are applied, or the
  // default would not take its place.
  if (values.HalcyonConfig == "") values.HalcyonConfig.reset();
  orDefault(values.ServerEnvironment, Defaults::ServerEnvironment);
  orDefault(values.GameServerBaseUrl, Defaults::GameServerBaseUrl);
  orDefault(values.CdnServerBaseUrl, Defaults::CdnServerBaseUrl);
  orDefault(values.UnifiedMessagingEnvironment, Defaults::UnifiedMessagingEnvironment);
  orDefault(values.HalcyonConfig, Defaults::HalcyonConfig);
  orDefault(values.ExperimentationConfig, Defaults::ExperimentationConfig);
  orDefault(values.BrevikClientConfig, Defaults::BrevikClientConfig);
  // The default is the built-in content server, not the one in the file: a file that sets only
  // CdnServerBaseUrl leaves the bulletin board on the built-in address.
  orDefault(values.BulletinBoardBaseUrl, Defaults::BulletinBoardBaseUrl);
  return settings;
}

std::string Quillon::Config::AppSettingsPathUtils::AppSettingsJsonGenerationPath() {
  return Engine::Application::StreamingAssetsPath() / AppSettingsJsonFileName;
}
