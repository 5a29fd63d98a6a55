#include "platform/engine/application.h"

#include <utility>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/base/memory_reserve.h"
#include "platform/engine/console.h"
#include "platform/engine/life_cycle.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scene.h"
#include "platform/modules/module_loader.h"

namespace Engine {
namespace {

struct State {
  ApplicationOptions Options;
  std::vector<void (*)()> StartupHooks;
  Base::Event<> LowMemory;
  bool HasStarted = false;
  bool IsQuitting = false;
  bool HasGivenUp = false;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

}  // namespace

void Application::Start(ApplicationOptions options) {
  Base::MemoryReserve::Refill();
  options.StreamingAssetsPath = std::filesystem::absolute(options.StreamingAssetsPath);
  options.PersistentDataPath = std::filesystem::absolute(options.PersistentDataPath);
  TheState().Options = std::move(options);
  Modules::SetPublicKeyFile(StreamingAssetsPath() / "module_key.pem");
  Preferences::Load(PersistentDataPath() / "preferences.json");

  TheState().HasStarted = true;
  for (const auto hook : std::exchange(TheState().StartupHooks, {})) ReportingErrors(hook);
}

void Application::Shutdown() {
  TheState().IsQuitting = true;
  // It runs as the process leaves, often from a destructor, so nothing it meets may end the
  // process: destroying the nodes can run out of memory like any other work. Each step's error is
  // reported and the next step still runs, so that the background work is waited for and the
  // preferences reach the disk whatever came before.
  ReportingErrors(&Scene::UnloadAll);
  ReportingErrors(&LifeCycle::FinishDestruction);
  ReportingErrors(&WaitForBackgroundWork);
  ReportingErrors(&Preferences::Flush);
}

void Application::AddStartupHook(void (*hook)()) {
  if (TheState().HasStarted) {
    PostToMainThread(hook);
  } else {
    TheState().StartupHooks.push_back(hook);
  }
}

const std::filesystem::path& Application::StreamingAssetsPath() {
  return TheState().Options.StreamingAssetsPath;
}

const std::filesystem::path& Application::PersistentDataPath() {
  return TheState().Options.PersistentDataPath;
}

bool Application::IsEditor() { return TheState().Options.IsEditor; }

bool Application::IsHeadless() { return TheState().Options.IsHeadless; }

void Application::Quit() { TheState().IsQuitting = true; }

bool Application::IsQuitting() { return TheState().IsQuitting; }

void Application::GiveUp() {
  TheState().HasGivenUp = true;
  Quit();
}

bool Application::HasGivenUp() { return TheState().HasGivenUp; }

void Application::SetPaused(bool paused) {
  LifeCycle::Pause(paused);
  if (paused) Preferences::Flush();
}

Base::Event<>& Application::LowMemory() { return TheState().LowMemory; }

}  // namespace Engine
