#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/json.h"
#include "platform/engine/scene_node.h"

namespace Engine {

// Gives the asset that a template names, or null when there is none.
using AssetResolver = std::function<std::shared_ptr<Object>(std::string_view name)>;

// One component's members in a node template.
class ComponentSettings {
 public:
  ComponentSettings(const Base::Json& members, const AssetResolver& assets)
      : _members(members), _assets(assets) {}

  // Leaves the value as it is when the member is missing. See Base::ReadJson.
  template <class T>
  void Read(std::string_view name, T& value) const {
    if (const auto found = _members.find(name); found != _members.end()) {
      Base::ReadJson(*found, value, name);
    }
  }

  // The asset that the member names, or null when the member is missing. Raises a FormatError when
  // there is no such T.
  template <class T>
  std::shared_ptr<T> Asset(std::string_view name) const {
    std::string assetName;
    Read(name, assetName);
    if (assetName.empty()) return nullptr;
    auto asset = std::dynamic_pointer_cast<T>(_assets ? _assets(assetName) : nullptr);
    if (!asset) throw Base::FormatError("A template needs the asset \"" + assetName + "\".");
    return asset;
  }

 private:
  const Base::Json& _members;
  const AssetResolver& _assets;
};

// Builds a template, or the contents of a scene, from JSON such as
//
//   {"Name": "Door", "Active": true, "Position": {"X": 2},
//    "Components": [{"Type": "Engine.Image", "Picture": "door.png"}],
//    "Children": []}
//
// A component's type is the full name of a described type. Raises a FormatError for anything that
// does not fit. Main thread only.
std::shared_ptr<SceneNode> ReadNodeTemplate(std::string_view json,
                                            const AssetResolver& assets = {});

}  // namespace Engine
