#include "debugmenu/host/sticky_debug_window_manager.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/windows/scaler.h"
#include "platform/base/format.h"
#include "platform/base/json.h"
#include "platform/engine/console.h"
#include "platform/engine/preferences.h"

namespace Vell::Debugging::Menu {
namespace {

// More source units than any screen has.
constexpr float MaxExtent = 100'000;

struct StickyDebugWindowData {
  std::string Path;
  Engine::Rect Bounds;
  TIDEWELL_JSON_RECORD(Path, Bounds)
};

struct StickyDebugWindowListData {
  std::vector<StickyDebugWindowData> WindowData;
  TIDEWELL_JSON_RECORD(WindowData)
};

StickyDebugWindowListData Parse(const std::string& text) {
  if (text.empty()) return {};
  try {
    return Base::FromJsonText<StickyDebugWindowListData>(text);
  } catch (const Base::JsonError& error) {
    Engine::Console::LogWarning(
        Base::Format("The pinned debug windows could not be read, and are dropped: {0}", error));
    return {};
  }
}

// A pinned window is removed by dragging it, so one whose header is off the screen would stay.
bool IsPossible(Engine::Rect bounds) {
  const DebugConfig& config = DebugMenuSystem::Config();
  const auto isLength = [](float length) { return length > 0 && length < MaxExtent; };
  return isLength(bounds.Width) && isLength(bounds.Height) && isLength(bounds.X + bounds.Width) &&
         bounds.Y > -config.DragAreaHeight && bounds.Y < config.SourceScreenSize.Y;
}

}  // namespace

StickyDebugWindowManager::StickyDebugWindowManager(
    std::shared_ptr<DebugMenuTree> tree, std::shared_ptr<IDebugMenuWindowFactory> windowFactory)
    : _tree(std::move(tree)), _windowFactory(std::move(windowFactory)) {
  SpawnRect();  // Fixes the area for the rest of the process.
}

std::vector<std::shared_ptr<IDebugMenuWindow>> StickyDebugWindowManager::StickyMenus() const {
  std::vector<std::shared_ptr<IDebugMenuWindow>> windows;
  windows.reserve(_stickyMenuViews.size());
  for (const auto& [path, window] : _stickyMenuViews) windows.push_back(window);
  return windows;
}

void StickyDebugWindowManager::CreateStickyDebugWindow(const PathString& pathName) {
  CreateStickyDebugWindow(pathName, GetRandomWindowPosition());
}

void StickyDebugWindowManager::CreateStickyDebugWindow(const PathString& pathName,
                                                       Engine::Rect bounds,
                                                       DebugWindowOptions options) {
  AddWindow(pathName, bounds, options);
  Save();
}

void StickyDebugWindowManager::DestroyStickyDebugWindow(const PathString& pathName) {
  RemoveWindow(pathName);
  Save();
}

void StickyDebugWindowManager::Load() {
  const auto stored = Parse(Engine::Preferences::GetString(PersistenceDataKey));
  for (const StickyDebugWindowData& window : stored.WindowData) {
    if (IsPossible(window.Bounds)) {
      // An entry with a faulty option must not keep the host from starting.
      Engine::ReportingErrors([&] { AddWindow(window.Path, window.Bounds, StickyWindowOptions); });
    } else {
      Engine::Console::LogWarning(Base::Format(
          "The pinned debug window \"{0}\" has impossible bounds, and is dropped.", window.Path));
    }
  }
}

void StickyDebugWindowManager::Save() const {
  StickyDebugWindowListData stored;
  for (const auto& [path, window] : _stickyMenuViews) {
    stored.WindowData.push_back({path.ToString(), window->Bounds()});
  }
  Engine::Preferences::SetString(PersistenceDataKey, Base::ToJsonText(stored));
}

Engine::Rect StickyDebugWindowManager::SpawnRect() {
  static const Engine::Rect area = DebugMenuSystem::Config().StickySpawnRect;
  return area;
}

Engine::Rect StickyDebugWindowManager::GetRandomWindowPosition() {
  static std::minstd_rand random(std::random_device{}());
  std::uniform_real_distribution<float> fraction;
  Engine::Rect area = SpawnRect();
  // On a narrow screen, a window at the far side of the area would be removed as soon as it showed.
  const float screenWidth = ImGui::ImGuiDebugMenuScaler::ScreenSizeInSourceUnits().X;
  area.Width = std::min(area.Width, std::max(screenWidth - Size.X - area.X, 0.0f));
  return {area.X + area.Width * fraction(random), area.Y + area.Height * fraction(random), Size.X,
          Size.Y};
}

void StickyDebugWindowManager::AddWindow(const PathString& pathName, Engine::Rect position,
                                         DebugWindowOptions options) {
  if (_stickyMenuViews.contains(pathName)) return;
  auto model = std::make_shared<DebugMenuViewModel>(_tree, pathName, /*isOpen=*/true);
  _stickyMenuViews.try_emplace(
      pathName, _windowFactory->CreateDebugMenuWindow(std::move(model), options, position));
}

void StickyDebugWindowManager::RemoveWindow(const PathString& pathName) {
  const auto found = _stickyMenuViews.find(pathName);
  if (found == _stickyMenuViews.end()) return;
  const std::shared_ptr<IDebugMenuWindow> window = found->second;
  _stickyMenuViews.erase(found);
  window->Destroy();
}

}  // namespace Vell::Debugging::Menu
