#pragma once

#include <array>
#include <string>
#include <string_view>

#include "boot/states/tidewell_state.h"

// Checks the supplementary metadata against the application, then loads the game logic. Any error
// shows its message on the console and in the dialog, whose button does both again. Metadata that
// is not signed by the application's key is named as such on the console.
class LoadAssemblyState final : public TidewellState {
 public:
  // The game logic's files, which are also their content keys. Each may use those before it.
  static constexpr std::array<std::string_view, 11> GameLogicAssemblies = {
      "Lumen.Data.dll",      "Lumen.Logging.dll",
      "Lumen.Captions.dll",  "Lumen.Localization.dll",
      "Lumen.Telemetry.dll", "Lumen.Review.dll",
      "Lumen.Flow.dll",      "Lumen.Content.dll",
      "Lumen.Cheats.dll",    "Assembly-Lumen-firstpass.dll",
      "Assembly-Lumen.dll",
  };

  using TidewellState::TidewellState;

  std::string Name() const override { return "LoadAssemblyState"; }
  float Weighting() const override { return 10; }

 private:
  void OnEnter() override;

  Engine::Routine StartLoad();
  Base::Task<> LoadMetadataForAOTAssemblies();
  Base::Task<> StartLoadAssembly();
  Base::Task<> LoadComplete();
};
