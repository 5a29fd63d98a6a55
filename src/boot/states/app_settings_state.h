#pragma once

#include <string>
#include <string_view>

#include "boot/states/tidewell_state.h"

// Reads the settings file into AppSettingsJson::Instance(). A failure leaves that as it was.
class AppSettingsState final : public TidewellState {
 public:
  using TidewellState::TidewellState;

  std::string Name() const override { return "AppSettingsState"; }
  float Weighting() const override { return 2; }

  Engine::Routine LoadFromStreamingAssets();

 private:
  void OnEnter() override { Run(LoadFromStreamingAssets()); }

  void RetryLoad(std::string_view message);
};
