/*
 * Creates the menu's main window and draws it with the pinned windows at each GUI pass. OnCreate()
 * builds the scene nodes, then the windows, whose factory is handed the backings' container.
 * OnGui() marks pinned windows that are too far off the screen, and then removes the marked ones
 * if no button or finger is down.
 */
#include "debugmenu/windows/main_view.h"

#include "debugmenu/windows/scaler.h"
#include "debugmenu/windows/subwindow.h"
#include "debugmenu/windows/window_factory.h"
#include "platform/gui/canvas.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

constexpr int TopmostSortingOrder = 32767;

constexpr DebugWindowOptions MainWindowOptions =
    DebugWindowOptions::Resizeable | DebugWindowOptions::AllowStickyCreation |
    DebugWindowOptions::CloseOnOutOfBounds | DebugWindowOptions::DrawCloseButton;

// This view's factory makes no other kind.
std::shared_ptr<ImGuiDebugWindowView> AsView(const std::shared_ptr<IDebugMenuWindow>& window) {
  // The cast is unchecked, so a window of another class here would be undefined behaviour.
  return std::static_pointer_cast<ImGuiDebugWindowView>(window);
}

void DrawWithSubwindow(ImGuiDebugWindowView& window) {
  // The window goes first, so a subwindow that it opens or closes while drawing counts at once.
  // The shared pointer keeps the subwindow alive through its own Draw(), even if it closes itself
  // there.
  window.Draw();
  if (const auto subwindow = window.ActiveSubwindow()) subwindow->Draw();
}

}  // namespace

bool ImGuiDebugMenuMainView::IsMenuOutOfBounds(const IDebugMenuWindow& window) {
  const Engine::Rect bounds = window.Bounds();
  // This is the point three quarters of the way across the window, in source units, which the
  // scale turns into pixels. At scale 1 on a screen 1920 wide, a window 400 wide at X 1700 gives
  // 2000 and is out; at X 1600 it gives 1900 and is not.
  const float threshold = bounds.X + WindowWidthRemovalThreshold * bounds.Width;
  return ImGuiDebugMenuScaler::GetGuiScale() * threshold > Engine::Screen::Width();
}

// The factory is made once and keeps the container it got then, so CreateBackingsContainer() has
// to run before the first call.
std::shared_ptr<IDebugMenuWindowFactory> ImGuiDebugMenuMainView::GetWindowFactory() {
  if (!_windowFactory) {
    _windowFactory = std::make_shared<ImGuiDebugWindowFactory>(_windowBackingsContainer);
  }
  return _windowFactory;
}

void ImGuiDebugMenuMainView::OnCreate() {
  // First, because the base class makes the stored pinned windows.
  CreateBackingsContainer();
  DebugMenuView::OnCreate();
  _mainMenuView = AsView(GetWindowFactory()->CreateDebugMenuWindow(
      MainViewModel(), MainWindowOptions, DebugMenuSystem::Config().MainMenuBounds));
  _mainMenuView->AddStickyWindow().Subscribe(
      [this](const PathString& path) { CreateDebugMenuView(path); });
}

void ImGuiDebugMenuMainView::OnGui() {
  // It is missing when its entries could not be made.
  if (_mainMenuView) DrawWithSubwindow(*_mainMenuView);
  for (const auto& window : StickyWindowManager().StickyMenus()) {
    ImGuiDebugWindowView& view = *AsView(window);
    // The mark is set afresh at each pass, so dragging the window back clears it, and before the
    // draw, so the window can show it at once.
    view.SetMarkForRemoval(view.ShouldRemoveOnOutOfBounds() && IsMenuOutOfBounds(view));
    DrawWithSubwindow(view);
  }
  CheckForStickyMenuRemovalCandidates();
}

void ImGuiDebugMenuMainView::OnDestroy() {
  // The node may outlive this component, and the backings would go on taking presses.
  _canvasNode->Destroy();
  DebugMenuView::OnDestroy();
}

void ImGuiDebugMenuMainView::CreateBackingsContainer() {
  _canvasNode = Engine::SceneNode::Create("DebugMenuUI", &Node());
  _canvasNode->AddComponent<Engine::Canvas>()->SetSortingOrder(TopmostSortingOrder);
  _windowBackingsContainer = Engine::SceneNode::Create("WindowBackings", _canvasNode.get());
  _windowBackingsContainer->AddComponent<Engine::RectTransform>(
      Engine::RectLayout{.AnchorMin = {0, 1}, .AnchorMax = {0, 1}});
}

void ImGuiDebugMenuMainView::CheckForStickyMenuRemovalCandidates() {
  using Engine::Input;
  // While the primary button or a finger is down, the user may still drag the window back.
  if (Input::GetMouseButton(Engine::MouseButton::Primary) || !Input::Touches().empty()) return;
  for (const auto& window : StickyWindowManager().StickyMenus()) {
    if (AsView(window)->MarkForRemoval()) DestroyDebugMenuView(window->RootPath());
  }
}

}  // namespace Vell::Debugging::Menu::ImGui
