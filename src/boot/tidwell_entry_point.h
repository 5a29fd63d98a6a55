#pragma once

#include <memory>

#include "boot/loading_screen.h"
#include "boot/tidwell_state_machine.h"
#include "platform/engine/component.h"

// Boots the game while it is enabled, and shows how far that has come. Enabling it again begins at
// the first step.
class TidwellEntryPoint final : public Engine::Component, public ITidewellContext {
 public:
  // The percentage of the bar that the boot fills. The rest is left to the game.
  static constexpr int TidewellLoadingProgress = 86;

  explicit TidwellEntryPoint(LoadingScreen screen) : _screen(std::move(screen)) {}

  void SetTxtDownloadingAssets(std::string_view txt) override;
  void SetLoadingProgress(float currentPercent) override;
  void DisplayConfirmDialog(std::string_view message,
                            std::function<void()> buttonCallback) override;
  Engine::RoutineHandle CustomStartCoroutine(Engine::Routine routine) override;

 private:
  void OnCreate() override;
  void OnEnable() override { _stateMachine.Enter(); }
  void OnUpdate() override;
  void OnDisable() override { _stateMachine.Exit(); }

  LoadingScreen _screen;
  float _weighting = 0;
  TidwellStateMachine _stateMachine{*this};
};
