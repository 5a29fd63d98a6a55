#include "debugmenu/host/debug_menu_system.h"

#include <optional>

#include "debugmenu/host/debug_menu_state_controller.h"
#include "debugmenu/windows/main_view.h"
#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_node.h"

namespace Vell::Debugging::Menu {
namespace {

struct State {
  std::optional<DebugConfig> Config;
  std::vector<RecentCommandEntry> RecentCommands;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

}  // namespace

void DebugMenuSystem::Create() {
  const auto node = Engine::SceneNode::Create("DebugMenuSystem");
  node->KeepAcrossScenes();
  node->AddComponent<DebugMenuSystem>();
}

void DebugMenuSystem::Create(const DebugConfig& config) { TheState().Config = config; }

void DebugMenuSystem::SetDefaultConfig(const DebugConfig& config) {
  if (TheState().Config) {
    Engine::Console::LogWarning(
        "Setting a new config file. Make sure `SetDefaultConfig` is created before the DebugMenu "
        "is first initialized to avoid unexpected behaviours.");
  }
  TheState().Config = config;
}

DebugConfig& DebugMenuSystem::Config() {
  std::optional<DebugConfig>& config = TheState().Config;
  return config ? *config : config.emplace();
}

const std::vector<RecentCommandEntry>& DebugMenuSystem::RecentCommandEntries() {
  return TheState().RecentCommands;
}

void DebugMenuSystem::AddRecentCommand(const PathString& path,
                                       const std::function<void()>& action) {
  std::vector<RecentCommandEntry>& entries = TheState().RecentCommands;
  for (RecentCommandEntry& entry : entries) {
    if (!entry.ReplacePath(path, action)) return;
  }
  if (!entries.empty() && std::ssize(entries) > Config().RecentSize) entries.erase(entries.begin());
  entries.emplace_back(path, action);
}

void DebugMenuSystem::CreateDebugMenuView(const PathString& pathName) {
  View().CreateDebugMenuView(pathName);
}

void DebugMenuSystem::CreateDebugMenuView(const PathString& pathName, Engine::Rect bounds,
                                          DebugWindowOptions options) {
  View().CreateDebugMenuView(pathName, bounds, options);
}

void DebugMenuSystem::DestroyDebugMenuView(const PathString& pathName) {
  View().DestroyDebugMenuView(pathName);
}

void DebugMenuSystem::OnCreate() {
  _debugMenuView = Node().AddComponent<ImGui::ImGuiDebugMenuMainView>();
  Node().AddComponent<DebugMenuStateController>();
}

DebugMenuView& DebugMenuSystem::View() const {
  if (!Engine::IsAlive(_debugMenuView)) {
    throw Base::InvalidOperationError("The debug menu's host is not running.");
  }
  return *_debugMenuView;
}

}  // namespace Vell::Debugging::Menu
