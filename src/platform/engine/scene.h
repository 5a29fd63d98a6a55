#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene_node.h"

namespace Engine {

enum class LoadSceneMode {
  Single,    // Replaces the loaded scenes, and becomes the active one.
  Additive,  // Joins them.
};

// The trees of nodes that are loaded and unloaded together. Main thread only.
class Scene {
 public:
  // Makes a scene whose roots are copies of the children of `contents`, and which has its name.
  static std::shared_ptr<Scene> Load(const SceneNode& contents, LoadSceneMode mode);

  // Where new roots go. An empty scene is made when none is loaded.
  static std::shared_ptr<Scene> Active();

  // The roots of every scene, those that are kept across scenes last.
  static std::vector<std::shared_ptr<SceneNode>> AllRoots();

  // The first active node of that name in any scene, or null.
  static std::shared_ptr<SceneNode> FindNode(std::string_view name);

  // Offers a message to each component of the named node. When there is no such node, or none of
  // its components knows the method, that is reported on the console.
  static void SendMessage(std::string_view nodeName, std::string_view method,
                          std::string_view argument);

  // For shutting down. Includes the nodes that are kept across scenes.
  static void UnloadAll();

  explicit Scene(std::string name) : _name(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  const std::vector<std::shared_ptr<SceneNode>>& Roots() const { return _roots; }

  bool IsLoaded() const;

  // Its nodes stop running at once, and are destroyed at the end of the frame.
  void Unload();

 private:
  friend class SceneNode;

  static Scene& Persistent();

  void DestroyRoots();

  std::string _name;
  std::vector<std::shared_ptr<SceneNode>> _roots;
};

}  // namespace Engine
