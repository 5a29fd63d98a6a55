/*
 * Parses JSON into a tree of records, then builds a node from each, with its components before its
 * children. Every component gets its own shared settings record, which stays with it so that a
 * copy can read the same members and assets again. An error leaves by exception, and no partly
 * built tree is returned.
 */
#include "platform/engine/node_template.h"

#include <vector>

#include "platform/reflection/type.h"

namespace Engine {
namespace {

struct NodeRecord {
  std::string Name;
  bool Active = true;
  Vector3 Position;
  std::vector<Base::Json> Components;
  std::vector<NodeRecord> Children;
  TIDEWELL_JSON_RECORD(Name, Active, Position, Components, Children)
};

void AddComponent(SceneNode& node, Base::Json members, const AssetResolver& assets) {
  const ComponentSettings settings(std::make_shared<SettingsRecord>(std::move(members)), assets);
  std::string typeName;
  settings.Read("Type", typeName);
  const Reflection::Type* type = Reflection::Type::Find(typeName);
  // Unknown types, types that cannot be created and types that are not components all end in the
  // same error.
  if (!type || !type->CanCreateInstance() ||
      !Reflection::TypeOf<Component>().IsAssignableFrom(*type)) {
    throw Base::FormatError("A template needs the component \"" + typeName + "\".");
  }
  settings.ApplyTo(*node.AddComponent(*type));
}

std::shared_ptr<SceneNode> Build(NodeRecord& record, const AssetResolver& assets) {
  auto node = std::make_shared<SceneNode>(record.Name);
  node->SetActive(record.Active);
  node->SetLocalPosition(record.Position);
  for (Base::Json& members : record.Components) AddComponent(*node, std::move(members), assets);
  for (NodeRecord& child : record.Children) Build(child, assets)->SetParent(node.get());
  return node;
}

}  // namespace

void ComponentSettings::ApplyTo(Component& component) const {
  component.ReadSettings(*this);
  // Kept only once the component has read its settings without throwing.
  component._settings = _record;
}

std::shared_ptr<Object> ComponentSettings::Resolve(const std::string& name) const {
  // A remembered null counts as found, so a missing asset is asked for once per record.
  if (const auto found = _record->Assets.find(name); found != _record->Assets.end()) {
    return found->second;
  }
  std::shared_ptr<Object> asset = _assets ? _assets(name) : nullptr;
  _record->Assets.emplace(name, asset);
  return asset;
}

std::shared_ptr<SceneNode> ReadNodeTemplate(std::string_view json, const AssetResolver& assets) {
  // Not const, because Build moves the components' members out of it.
  auto record = Base::FromJsonText<NodeRecord>(json);
  return Build(record, assets);
}

}  // namespace Engine
