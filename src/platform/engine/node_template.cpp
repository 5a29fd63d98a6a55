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

void AddComponent(SceneNode& node, const ComponentSettings& settings) {
  std::string typeName;
  settings.Read("Type", typeName);
  const Reflection::Type* type = Reflection::Type::Find(typeName);
  if (!type || !type->CanCreateInstance() ||
      !Reflection::TypeOf<Component>().IsAssignableFrom(*type)) {
    throw Base::FormatError("A template needs the component \"" + typeName + "\".");
  }
  node.AddComponent(*type)->ReadSettings(settings);
}

std::shared_ptr<SceneNode> Build(const NodeRecord& record, const AssetResolver& assets) {
  auto node = std::make_shared<SceneNode>(record.Name);
  node->SetActive(record.Active);
  node->SetLocalPosition(record.Position);
  for (const Base::Json& members : record.Components) AddComponent(*node, {members, assets});
  for (const NodeRecord& child : record.Children) Build(child, assets)->SetParent(node.get());
  return node;
}

}  // namespace

std::shared_ptr<SceneNode> ReadNodeTemplate(std::string_view json, const AssetResolver& assets) {
  return Build(Base::FromJsonText<NodeRecord>(json), assets);
}

}  // namespace Engine
