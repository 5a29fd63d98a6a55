#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "debugmenu/host/debug_config.h"
#include "debugmenu/host/debug_menu_window.h"
#include "debugmenu/host/recent_command_entry.h"
#include "platform/engine/component.h"

// Calls DebugMenuSystem::Create, in code that is built with VELL_DEBUGMENU_OMBRA. In any other code
// the call is gone, and so is its argument.
#ifdef VELL_DEBUGMENU_OMBRA
#define VELL_DEBUG_MENU_CREATE(...) ::Vell::Debugging::Menu::DebugMenuSystem::Create(__VA_ARGS__)
#else
#define VELL_DEBUG_MENU_CREATE(...) \
  (false ? ::Vell::Debugging::Menu::DebugMenuSystem::Create(__VA_ARGS__) : void())
#endif

namespace Vell::Debugging::Menu {

class DebugMenuView;

// The host, which puts the registry's entries on the screen. Its main window starts closed, and
// opens on a swipe along the top of the screen or another of the gestures. Main thread only.
class DebugMenuSystem final : public Engine::Component {
 public:
  static constexpr std::string_view EnabledConditional = "VELL_DEBUGMENU_OMBRA";

  // Makes a host, on a node named "DebugMenuSystem" that is kept across scenes. Each call makes
  // another.
  static void Create();

  // Only stores the configuration. It creates nothing.
  static void Create(const DebugConfig& config);

  // The same, but it warns when there already is a configuration: call it before Create().
  static void SetDefaultConfig(const DebugConfig& config);

  // The stored configuration, which is the default one if none was set. A change takes effect at
  // once, except in the swipe threshold, the spawn area and the shared styles, which are copied.
  static DebugConfig& Config();

  // Oldest first.
  static const std::vector<RecentCommandEntry>& RecentCommandEntries();

  // Merges the command into the first entry that takes it, or else appends it. The oldest entry
  // goes when there are already more than RecentSize.
  static void AddRecentCommand(const PathString& path, const std::function<void()>& action = {});

  // Pins a window that is rooted at the path, unless there is one; without bounds, at a random
  // spot. Pinned windows come back at the next start.
  void CreateDebugMenuView(const PathString& pathName);
  void CreateDebugMenuView(const PathString& pathName, Engine::Rect bounds,
                           DebugWindowOptions options = StickyWindowOptions);
  void DestroyDebugMenuView(const PathString& pathName);

 private:
  void OnCreate() override;

  DebugMenuView& View() const;

  std::shared_ptr<DebugMenuView> _debugMenuView;
};

}  // namespace Vell::Debugging::Menu
