#include "boot/states/app_settings_state.h"

#include <cmath>

#include "boot/settings/app_settings.h"
#include "content/assets/vantory_internal_hooks.h"
#include "platform/engine/web_request.h"

Engine::Routine AppSettingsState::LoadFromStreamingAssets() {
  const Engine::WebRequest request = Engine::WebRequest::Get(
      Quillon::Config::AppSettingsPathUtils::AppSettingsJsonGenerationPath());
  while (!request.IsDone()) {
    SetProgress(std::floor(request.DownloadProgress() * Weighting()));
    co_await Engine::NextFrame();
  }
  if (!request.Error().empty()) co_return RetryLoad(request.Error());

  try {
    AppSettingsJson::Instance() = AppSettingsJson::Parse(request.Text());
  } catch (const std::exception& error) {
    co_return RetryLoad(error.what());
  }
  Packages::Vell::Corvay::VantoryAssets::Runtime::VantoryInternalHooks::ClearCachedPropertyValues();
  Complete();
}

void AppSettingsState::RetryLoad(std::string_view message) {
  OfferRetry(message, [this] { Run(LoadFromStreamingAssets()); });
}
