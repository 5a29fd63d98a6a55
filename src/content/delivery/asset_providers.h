#pragma once

#include <memory>

#include "content/resources/resource_provider.h"
#include "platform/engine/scene.h"

namespace Vantory {

// Gives an asset from its bundles, as an engine object.
class AssetProvider : public IResourceProvider {
 public:
  static constexpr auto Id = "AssetProvider";

  Base::Task<std::any> Provide(LoadOperation& load) override;
  std::string SharingKey(const ResourceLocation& location) const override;
};

// Gives a scene's contents, as a scene node that is in no scene.
class SceneProvider final : public AssetProvider {
 public:
  static constexpr auto Id = "SceneProvider";
};

// A scene from content. Its nodes own the assets that they use, so once it is active it needs no
// handle. Main thread only.
class LoadedScene {
 public:
  LoadedScene(std::shared_ptr<Engine::SceneNode> contents, Engine::LoadSceneMode mode)
      : _contents(std::move(contents)), _mode(mode) {}

  // Brings it into the running game. Does nothing the second time.
  void Activate();

  // Null until it is activated.
  const std::shared_ptr<Engine::Scene>& Scene() const { return _scene; }

 private:
  std::shared_ptr<Engine::SceneNode> _contents;
  Engine::LoadSceneMode _mode;
  std::shared_ptr<Engine::Scene> _scene;
};

}  // namespace Vantory
