#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/json.h"
#include "platform/engine/scene_node.h"

namespace Engine {

// Gives the asset that a template names, or null when there is none.
using AssetResolver = std::function<std::shared_ptr<Object>(std::string_view name)>;

// What a template gave one component: its members, and the assets that they named.
struct SettingsRecord {
  Base::Json Members;
  std::map<std::string, std::shared_ptr<Object>, std::less<>> Assets;
};

// One component's members in a node template. A copy of the component, such as the one in a loaded
// scene or in an instance of the template, reads the same members again, and gets the same assets.
class ComponentSettings {
 public:
  // Asks `assets` for each asset that the record does not hold yet, and adds it to the record.
  explicit ComponentSettings(std::shared_ptr<SettingsRecord> record, AssetResolver assets = {})
      : _record(std::move(record)), _assets(std::move(assets)) {}

  // Leaves the value as it is when the member is missing. See Base::ReadJson.
  template <class T>
  void Read(std::string_view name, T& value) const {
    if (const auto found = _record->Members.find(name); found != _record->Members.end()) {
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
    auto asset = std::dynamic_pointer_cast<T>(Resolve(assetName));
    if (!asset) throw Base::FormatError("A template needs the asset \"" + assetName + "\".");
    return asset;
  }

  // Has the component read them, and keeps them with it for its copies.
  void ApplyTo(Component& component) const;

 private:
  std::shared_ptr<Object> Resolve(const std::string& name) const;

  std::shared_ptr<SettingsRecord> _record;
  AssetResolver _assets;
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
