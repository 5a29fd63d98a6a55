#pragma once

#include <string>

#include "boot/states/tidewell_state.h"

// The boot states that talk to the content system. When one fails it shows the dialog, whose button
// starts its work again from the beginning. Each releases every operation that it starts.

// A state that cannot tell how far its work has come, and so lets its progress creep: every second
// a tenth of the way that is left.
class CreepingState : public TidewellState {
 public:
  using TidewellState::TidewellState;

 private:
  void OnUpdate(float deltaTime) final;

  virtual void OnCrept() {}

  float _deltaTime = 0;
};

// Initialises the web-request queue and the content system.
class InitializeVantoryState final : public CreepingState {
 public:
  using CreepingState::CreepingState;

  std::string Name() const override { return "InitializeVantoryState"; }
  float Weighting() const override { return 14; }

 private:
  void OnEnter() override;
  void OnCrept() override;

  Engine::Routine Initialize();
};

// Brings the catalogs up to date with the server.
class CheckForCatalogUpdatesState final : public TidewellState {
 public:
  using TidewellState::TidewellState;

  std::string Name() const override { return "CheckForCatalogUpdatesState"; }
  float Weighting() const override { return 10; }

 private:
  void OnEnter() override { Run(CheckAndUpdate()); }

  Engine::Routine CheckAndUpdate();
};

// Downloads what is missing of the content that carries the game logic.
class DownLoadAssemblyState final : public TidewellState {
 public:
  using TidewellState::TidewellState;

  std::string Name() const override { return "DownLoadAssemblyState"; }
  float Weighting() const override { return 30; }

 private:
  void OnEnter() override { Run(Download()); }

  Engine::Routine Download();
};

// Loads the game's first scene, which takes the boot scene's place.
class LoadBootSceneState final : public CreepingState {
 public:
  using CreepingState::CreepingState;

  std::string Name() const override { return "LoadBootSceneState"; }
  float Weighting() const override { return 5; }

 private:
  void OnEnter() override;

  Engine::Routine LoadScene();
};
