/*
 * Keeps an image node in step with a window's rectangle. The object destroys the node when
 * disposed of or destructed, and the other calls first check that it still lives.
 */
#include "debugmenu/windows/window_backing.h"

#include <utility>

#include "debugmenu/windows/scaler.h"
#include "platform/gui/widgets.h"

namespace Vell::Debugging::Menu::ImGui {

WindowBacking::WindowBacking(std::string name, Engine::SceneNode& container)
    : _node(Engine::SceneNode::Create(std::move(name), &container)) {
  constexpr Engine::Vector2 TopLeft = {0, 1};
  _node->AddComponent<Engine::RectTransform>(
      Engine::RectLayout{.AnchorMin = TopLeft, .AnchorMax = TopLeft, .Pivot = TopLeft});
  _node->AddComponent<Engine::Image>()->SetTint(BackingColor);
}

void WindowBacking::Dispose() {
  // The member is emptied first, so a second call, such as the destructor's after an explicit
  // Dispose, does nothing.
  if (_node) std::exchange(_node, nullptr)->Destroy();
}

void WindowBacking::SetActive(bool isActive) {
  if (Engine::IsAlive(_node)) _node->SetActive(isActive);
}

void WindowBacking::Cover(Engine::Rect window) {
  if (!Engine::IsAlive(_node)) return;
  Engine::RectLayout& layout = _node->GetComponent<Engine::RectTransform>()->Layout();
  // Y grows upwards from the top-left anchor, so a window 20 below the top goes to -20 before
  // scaling.
  layout.AnchoredPosition = ImGuiDebugMenuScaler::ConvertToScreenCoords({window.X, -window.Y});
  layout.SizeDelta = ImGuiDebugMenuScaler::ConvertToScreenCoords(window.Size());
}

}  // namespace Vell::Debugging::Menu::ImGui
