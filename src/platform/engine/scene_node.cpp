#include "platform/engine/scene_node.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/base/errors.h"
#include "platform/engine/life_cycle.h"
#include "platform/engine/node_template.h"
#include "platform/engine/scene.h"
#include "platform/reflection/describe.h"

namespace Engine {
namespace {

// From the back, because what was added last tends to go first.
template <class T>
void Erase(std::vector<std::shared_ptr<T>>& list, const T& item) {
  const auto found = std::find_if(list.rbegin(), list.rend(),
                                  [&](const auto& other) { return other.get() == &item; });
  list.erase(std::next(found).base());
}

}  // namespace

TIDEWELL_DESCRIBE(SceneNode).Extends<Object>();

std::shared_ptr<SceneNode> SceneNode::Create(std::string name, SceneNode* parent) {
  auto node = std::make_shared<SceneNode>(std::move(name));
  node->SetParent(parent);
  return node;
}

SceneNode::~SceneNode() {
  for (const auto& child : _children) child->_parent = nullptr;
  for (const auto& component : _components) {
    component->StopRoutines();
    component->_node = nullptr;
  }
}

std::shared_ptr<SceneNode> SceneNode::Instantiate(const InstantiationParameters& parameters) const {
  RequireAlive();
  const std::shared_ptr<SceneNode> copy = CopyTree();
  copy->SetName(Name() + "(Clone)");
  if (parameters.Position || parameters.InstantiateInWorldSpace) {
    const Vector3 origin = parameters.Parent ? parameters.Parent->Position() : Vector3();
    copy->_localPosition = parameters.Position.value_or(Position()) - origin;
  }
  copy->SetParent(parameters.Parent.get());
  return copy;
}

void SceneNode::Destroy() {
  if (_isAlive) LifeCycle::DestroyLater(shared_from_this());
}

void SceneNode::KeepAcrossScenes() {
  RequireAlive();
  if (_parent) throw Base::InvalidOperationError("Only a root node can be kept across scenes.");
  Link(nullptr, &Scene::Persistent());
  Refresh();
}

void SceneNode::SetActive(bool active) {
  _activeSelf = active;
  Refresh();
}

void SceneNode::SetParent(SceneNode* parent) {
  RequireAlive();
  if (parent) parent->RequireAlive();
  for (const SceneNode* above = parent; above; above = above->_parent) {
    if (above == this) throw std::invalid_argument("A scene node cannot be put under itself.");
  }
  if (!parent && _scene) return;
  Link(parent, parent ? nullptr : Scene::Active().get());
  Refresh();
}

std::shared_ptr<SceneNode> SceneNode::Find(std::string_view name) {
  if (Name() == name) return shared_from_this();
  for (const auto& child : _children) {
    if (auto found = child->Find(name)) return found;
  }
  return nullptr;
}

Vector3 SceneNode::Position() const {
  return _parent ? _parent->Position() + _localPosition : _localPosition;
}

void SceneNode::SetPosition(Vector3 position) {
  _localPosition = _parent ? position - _parent->Position() : position;
}

std::shared_ptr<Component> SceneNode::AddComponent(const Reflection::Type& type) {
  const auto make = [&type] { return type.CreateInstance<Component>(); };
  const std::shared_ptr<Component> component = make();
  Attach(component, make);
  return component;
}

void SceneNode::RequireAlive() const {
  if (!_isAlive) {
    throw Base::InvalidOperationError("The scene node \"" + Name() + "\" was destroyed.");
  }
}

void SceneNode::Attach(std::shared_ptr<Component> component,
                       std::function<std::shared_ptr<Component>()> makeAnother) {
  RequireAlive();
  component->_node = this;
  component->_makeAnother = std::move(makeAnother);
  _components.push_back(component);
  component->Refresh();
}

void SceneNode::Remove(const Component& component) { Erase(_components, component); }

std::shared_ptr<SceneNode> SceneNode::CopyTree() const {
  auto copy = std::make_shared<SceneNode>(Name());
  copy->_localPosition = _localPosition;
  copy->_activeSelf = _activeSelf;
  for (const auto& original : _components) {
    if (!original->_makeAnother) continue;
    const std::shared_ptr<Component> component = original->_makeAnother();
    component->_enabled = original->_enabled;
    if (original->_settings) ComponentSettings(original->_settings).ApplyTo(*component);
    component->CopyFrom(*original);
    copy->Attach(component, original->_makeAnother);
  }
  for (const auto& child : _children) child->CopyTree()->Link(copy.get(), nullptr);
  return copy;
}

void SceneNode::Link(SceneNode* parent, Scene* scene) {
  const std::shared_ptr<SceneNode> self = shared_from_this();
  if (_parent) Erase(_parent->_children, *this);
  if (_scene) Erase(_scene->_roots, *this);
  _parent = parent;
  _scene = scene;
  if (_parent) _parent->_children.push_back(self);
  if (_scene) _scene->_roots.push_back(self);
}

void SceneNode::Refresh() {
  // Collected first, because the callbacks may rearrange the tree.
  std::vector<std::shared_ptr<Component>> affected;
  CollectChanges(affected);
  for (const auto& component : affected) component->Refresh();
}

void SceneNode::CollectChanges(std::vector<std::shared_ptr<Component>>& affected) {
  const bool isPlaced = _parent ? _parent->_activeInHierarchy : _scene != nullptr;
  const bool isActive = _activeSelf && isPlaced && !_isDying;
  if (std::exchange(_activeInHierarchy, isActive) == isActive) return;
  for (const auto& component : _components) affected.push_back(component);
  for (const auto& child : _children) child->CollectChanges(affected);
}

void SceneNode::FinishDestruction() {
  if (std::exchange(_isDying, true)) return;
  Refresh();
  // Each takes itself off its list. The copies of the pointers outlast that.
  while (!_components.empty() || !_children.empty()) {
    for (const auto& component : std::vector(_components)) component->FinishDestruction();
    if (!_children.empty()) std::shared_ptr(_children.back())->FinishDestruction();
  }
  _isAlive = false;
  Link(nullptr, nullptr);
}

}  // namespace Engine
