#pragma once

#include <string>
#include <string_view>

#include "platform/base/enum_names.h"

namespace Vantory {

// What a bundle can hold. They load as TextAsset, Texture, SceneNode and LoadedScene.
enum class AssetKind { Bytes, Texture, NodeTemplate, Scene };
TIDEWELL_ENUM(AssetKind, Bytes, Texture, NodeTemplate, Scene)

// Raises a FormatError for a name that is not a kind's.
AssetKind ParseAssetKind(std::string_view name);

// Names an asset inside its bundle. Its text, as in "Texture/logo", is the name of the bundle's
// entry and the internal id of the asset's location.
struct AssetName {
  // Raises a FormatError.
  static AssetName Parse(std::string_view text);

  std::string ToString() const { return Base::EnumName(Kind) + '/' + Key; }

  AssetKind Kind;
  std::string Key;
};

}  // namespace Vantory
