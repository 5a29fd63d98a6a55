#include "debugmenu/host/debug_menu_depot.h"

#include <map>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/engine/built_in_resources.h"

namespace Vell::Debugging::Menu {

using TexturePtr = std::shared_ptr<const Engine::Texture>;

const TexturePtr& DebugMenuDepot::DefaultTexture() {
  static Base::Immortal<TexturePtr> texture(
      std::make_shared<Engine::Texture>("", 1, 1, std::vector<std::uint8_t>(4, 255)));
  return *texture;
}

const TexturePtr& DebugMenuDepot::GetTexture(ResourceType type) {
  static Base::Immortal<std::map<ResourceType, TexturePtr>> textures;
  TexturePtr& texture = (*textures)[type];
  if (!texture) texture = CreateTexture(type);
  return texture;
}

TexturePtr DebugMenuDepot::CreateTexture(ResourceType type) {
  const TexturePtr loaded = Engine::BuiltInResources::LoadTexture(GetResourcePath(type));
  return loaded ? loaded : DefaultTexture();
}

std::string_view DebugMenuDepot::GetResourcePath(ResourceType type) {
  switch (type) {
    case ResourceType::PinIcon:
      return "icon/pin";
    case ResourceType::MoveIcon:
      return "icon/move";
    case ResourceType::ResizeIcon:
      return "icon/resize";
    case ResourceType::CollapsedIcon:
      return "icon/collapsed";
    case ResourceType::ExpandedIcon:
      return "icon/expanded";
  }
  return {};
}

}  // namespace Vell::Debugging::Menu
