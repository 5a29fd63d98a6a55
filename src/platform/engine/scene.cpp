#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/base/immortal.h"
#include "platform/engine/console.h"

namespace Engine {
namespace {

// The first is the active one.
std::vector<std::shared_ptr<Scene>>& LoadedScenes() {
  static Base::Immortal<std::vector<std::shared_ptr<Scene>>> scenes;
  return *scenes;
}

std::shared_ptr<SceneNode> FindActive(const std::vector<std::shared_ptr<SceneNode>>& nodes,
                                      std::string_view name) {
  for (const auto& node : nodes) {
    if (!node->ActiveInHierarchy()) continue;
    if (node->Name() == name) return node;
    if (auto found = FindActive(node->Children(), name)) return found;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<Scene> Scene::Load(const SceneNode& contents, LoadSceneMode mode) {
  const std::shared_ptr<SceneNode> copy = contents.CopyTree();
  const auto scene = std::make_shared<Scene>(contents.Name());
  const auto roots = copy->Children();

  while (mode == LoadSceneMode::Single && !LoadedScenes().empty()) LoadedScenes().back()->Unload();
  LoadedScenes().push_back(scene);
  // Every root is in place before the first callback runs, so that it can find the others.
  std::vector<std::shared_ptr<Component>> components;
  for (const auto& root : roots) {
    root->Link(nullptr, scene.get());
    root->CollectChanges(components);
  }
  for (const auto& component : components) component->Refresh();
  return scene;
}

std::shared_ptr<Scene> Scene::Active() {
  if (LoadedScenes().empty()) LoadedScenes().push_back(std::make_shared<Scene>(""));
  return LoadedScenes().front();
}

std::vector<std::shared_ptr<SceneNode>> Scene::AllRoots() {
  std::vector<std::shared_ptr<SceneNode>> roots;
  for (const auto& scene : LoadedScenes()) {
    std::ranges::copy(scene->_roots, std::back_inserter(roots));
  }
  std::ranges::copy(Persistent()._roots, std::back_inserter(roots));
  return roots;
}

std::shared_ptr<SceneNode> Scene::FindNode(std::string_view name) {
  return FindActive(AllRoots(), name);
}

void Scene::SendMessage(std::string_view nodeName, std::string_view method,
                        std::string_view argument) {
  ReportingErrors([&] {
    bool isKnown = false;
    if (const auto node = FindNode(nodeName)) {
      for (const auto& component : std::vector(node->Components())) {
        isKnown |= component->OnMessage(method, argument);
      }
    }
    if (isKnown) return;
    Console::LogError(
        Base::Format("The message {0} to \"{1}\" has no receiver.", method, nodeName));
  });
}

void Scene::UnloadAll() {
  while (!LoadedScenes().empty()) LoadedScenes().back()->Unload();
  Persistent().DestroyRoots();
}

bool Scene::IsLoaded() const {
  return std::ranges::count(LoadedScenes(), this, &std::shared_ptr<Scene>::get) > 0;
}

void Scene::Unload() {
  const auto entry = std::ranges::find(LoadedScenes(), this, &std::shared_ptr<Scene>::get);
  if (entry == LoadedScenes().end()) return;
  const std::shared_ptr<Scene> self = *entry;
  DestroyRoots();
  std::erase(LoadedScenes(), self);
}

Scene& Scene::Persistent() {
  static Base::Immortal<Scene> scene("Persistent");
  return *scene;
}

void Scene::DestroyRoots() {
  // One at a time, because a callback may add a root or move one away.
  while (!_roots.empty()) {
    const std::shared_ptr<SceneNode> root = _roots.back();
    root->Link(nullptr, nullptr);
    root->Destroy();
    root->Refresh();
  }
}

}  // namespace Engine
