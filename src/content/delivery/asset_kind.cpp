/*
 * Reads an asset's text form, a kind and a key divided by a slash.
 */
#include "content/delivery/asset_kind.h"

#include "platform/base/errors.h"
#include "platform/base/strings.h"

namespace Vantory {

AssetKind ParseAssetKind(std::string_view name) {
  // The match is exact, so "texture" is refused.
  for (const Base::EnumEntry& entry : Base::EnumEntries<AssetKind>()) {
    if (entry.Name == name) return static_cast<AssetKind>(entry.Bits);
  }
  throw Base::FormatError("\"" + Base::Excerpt(name) + "\" is not a type of asset.");
}

AssetName AssetName::Parse(std::string_view text) {
  // Only the first slash divides: "Texture/ui/logo" has the key "ui/logo".
  const std::size_t slash = text.find('/');
  return {ParseAssetKind(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

}  // namespace Vantory
