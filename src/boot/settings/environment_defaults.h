#pragma once

#include <string_view>

namespace Quillon::Config {

// What the settings are when the file does not give them. The secret key has no default.
struct EnvironmentDefaults {
  static constexpr std::string_view ServerEnvironment = "prod";
  static constexpr std::string_view GameServerBaseUrl = "https://game.example.com/";
  static constexpr std::string_view CdnServerBaseUrl = "https://cdn.example.com";
  static constexpr std::string_view UnifiedMessagingEnvironment = "production";
  static constexpr std::string_view HalcyonConfig = "data.HalcyonWrapperConfigProd";
  static constexpr std::string_view ExperimentationConfig =
      "data.ExperimentationEnvironmentConfigProduction";
  static constexpr std::string_view BrevikClientConfig = "live";
  static constexpr std::string_view BulletinBoardBaseUrl = CdnServerBaseUrl;
};

}  // namespace Quillon::Config
