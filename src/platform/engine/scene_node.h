#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/object.h"

namespace Reflection {
class Type;
}

namespace Engine {

class Scene;
class SceneNode;

// Where an instance of a node goes.
struct InstantiationParameters {
  // None makes it a root of the active scene.
  std::shared_ptr<SceneNode> Parent;
  // Whether it keeps the original's position in the world, not that relative to the parent.
  bool InstantiateInWorldSpace = false;
  // A position in the world, in place of the original's.
  std::optional<Vector3> Position;
};

// A named place in a tree, carrying components. A tree that is in no scene is a template: its
// components never run, and it is there to be instantiated. Main thread only.
//
// A node in a scene lives until it is destroyed, whoever holds it. A pointer that is kept beyond
// that stays safe to ask IsAlive(); changing the tree through it raises an InvalidOperationError.
class SceneNode final : public Object, public std::enable_shared_from_this<SceneNode> {
 public:
  // A new child of `parent`, or a new root of the active scene.
  static std::shared_ptr<SceneNode> Create(std::string name, SceneNode* parent = nullptr);

  // A node that is in no scene.
  explicit SceneNode(std::string name) : Object(std::move(name)) {}
  ~SceneNode() override;

  // A copy of this tree, with "(Clone)" after its name.
  std::shared_ptr<SceneNode> Instantiate(const InstantiationParameters& parameters = {}) const;

  bool IsAlive() const override { return _isAlive; }

  // Destroys it with its children and components, at the end of the frame.
  void Destroy();

  // Moves a root into the scene that is never unloaded.
  void KeepAcrossScenes();

  bool ActiveSelf() const { return _activeSelf; }
  void SetActive(bool active);

  // Whether it is in a scene, and it and all the nodes above it are active.
  bool ActiveInHierarchy() const { return _activeInHierarchy; }

  SceneNode* Parent() const { return _parent; }
  const std::vector<std::shared_ptr<SceneNode>>& Children() const { return _children; }

  // Makes it the last child of `parent`, or with null a root of the active scene. It keeps its
  // local position. Raises std::invalid_argument for a parent that lies within this tree.
  void SetParent(SceneNode* parent);

  // The first node of that name in this tree, depth first and this one included, or null.
  std::shared_ptr<SceneNode> Find(std::string_view name);

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 position) { _localPosition = position; }

  // In the world.
  Vector3 Position() const;
  void SetPosition(Vector3 position);

  // A copy of the node gets a T too, if that can be made without arguments.
  template <class T, class... Args>
  std::shared_ptr<T> AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "Only a Component can be added to a node.");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (std::is_default_constructible_v<T>) {
      Attach(component, [] { return std::make_shared<T>(); });
    } else {
      Attach(component, nullptr);
    }
    return component;
  }

  // The same for a described type. Fails as Reflection::Type::CreateInstance does.
  std::shared_ptr<Component> AddComponent(const Reflection::Type& type);

  // The first component that is a T, which may be an interface, or null.
  template <class T>
  std::shared_ptr<T> GetComponent() const {
    for (const auto& component : _components) {
      if (auto found = std::dynamic_pointer_cast<T>(component)) return found;
    }
    return nullptr;
  }

  const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

 private:
  friend class Component;
  friend class LifeCycle;
  friend class Scene;

  void RequireAlive() const;
  void Attach(std::shared_ptr<Component> component,
              std::function<std::shared_ptr<Component>()> makeAnother);
  void Remove(const Component& component);
  std::shared_ptr<SceneNode> CopyTree() const;

  // Puts it under a parent or at the top of a scene. With neither, it is only taken out.
  void Link(SceneNode* parent, Scene* scene);

  // Brings the tree's ActiveInHierarchy up to date, and then its components.
  void Refresh();
  void CollectChanges(std::vector<std::shared_ptr<Component>>& affected);

  void FinishDestruction();

  SceneNode* _parent = nullptr;
  Scene* _scene = nullptr;  // Of a root only.
  std::vector<std::shared_ptr<SceneNode>> _children;
  std::vector<std::shared_ptr<Component>> _components;
  Vector3 _localPosition;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _isDying = false;
  bool _isAlive = true;
};

}  // namespace Engine
