/*
 * Creates menu windows together with the backing nodes they need. Every factory adds its container
 * to one list shared by the whole program, and a new backing goes under the last container still
 * alive, so an older host takes over once a newer one is destroyed.
 */
#include "debugmenu/windows/window_factory.h"

#include <utility>
#include <vector>

#include "debugmenu/windows/window_view.h"
#include "platform/base/errors.h"
#include "platform/base/immortal.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

using NodeList = std::vector<std::shared_ptr<Engine::SceneNode>>;

NodeList& LivingContainers() {
  static Base::Immortal<NodeList> containers;
  // Dead nodes are dropped at each access, so callers never see one and the list does not keep
  // them for good.
  std::erase_if(*containers, [](const auto& node) { return !Engine::IsAlive(node); });
  return *containers;
}

}  // namespace

WindowBacking ImGuiDebugWindowFactory::CreateWindowBacking(std::string name) {
  return {std::move(name), WindowBackingsContainer()};
}

ImGuiDebugWindowFactory::ImGuiDebugWindowFactory(std::shared_ptr<Engine::SceneNode> container) {
  LivingContainers().push_back(std::move(container));
}

std::shared_ptr<IDebugMenuWindow> ImGuiDebugWindowFactory::CreateDebugMenuWindow(
    std::shared_ptr<DebugMenuViewModel> model, DebugWindowOptions windowOptions,
    Engine::Rect bounds) {
  // Made before the call below, which moves the model away that the name is read from.
  WindowBacking backing = CreateWindowBacking(model->RootPath().ToString());
  return std::make_shared<ImGuiDebugWindowView>(std::move(model), windowOptions, std::move(backing),
                                                bounds);
}

Engine::SceneNode& ImGuiDebugWindowFactory::WindowBackingsContainer() {
  const NodeList& containers = LivingContainers();
  if (containers.empty()) throw Base::InvalidOperationError("The debug menu has no host.");
  return *containers.back();
}

}  // namespace Vell::Debugging::Menu::ImGui
