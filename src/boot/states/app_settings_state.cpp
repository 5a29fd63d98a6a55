/*
 * Fetches the settings JSON with a web request that is polled once a frame, parses it into the
 * shared instance and completes the state. A failed download or parse ends the routine through
 * RetryLoad, whose button starts a fresh one.
 */
#include "boot/states/app_settings_state.h"

#include <cmath>
#include <string>

#include "boot/settings/app_settings.h"
#include "content/assets/vantory_internal_hooks.h"
#include "platform/engine/web_request.h"

Engine::Routine AppSettingsState::LoadFromStreamingAssets() {
  const std::string file = Quillon::Config::AppSettingsPathUtils::AppSettingsJsonGenerationPath();
  const Engine::WebRequest request = Engine::WebRequest::Get(file);
  while (!request.IsDone()) {
    // Floored to whole units: with the weighting of 2, a download at 0.6 gives 1.2 and so 1.
    SetProgress(std::floor(request.DownloadProgress() * Weighting()));
    co_await Engine::NextFrame();
  }
  if (!request.Error().empty()) co_return RetryLoad(request.Error());

  try {
    AppSettingsJson::Instance() = AppSettingsJson::Parse(request.Text());
  } catch (const std::exception& error) {
    // The parser's words say where in the file, and this which file.
    co_return RetryLoad("\"" + file + "\": " + error.what());
  }
  // Reached only once the new settings are in place, as both failures return earlier.
  Packages::Vell::Corvay::VantoryAssets::Runtime::VantoryInternalHooks::ClearCachedPropertyValues();
  Complete();
}

void AppSettingsState::RetryLoad(std::string_view message) {
  OfferRetry(message, [this] { Run(LoadFromStreamingAssets()); });
}
