#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/object.h"

namespace Vell::Debugging::Menu {

enum class ResourceType { PinIcon, MoveIcon, ResizeIcon, CollapsedIcon, ExpandedIcon };

// The menu's icons. Main thread only.
class DebugMenuDepot {
 public:
  // One white pixel.
  static const std::shared_ptr<const Engine::Texture>& DefaultTexture();

  // Each is loaded once. One that is missing gives the default texture.
  static const std::shared_ptr<const Engine::Texture>& GetTexture(ResourceType type);

 private:
  static std::shared_ptr<const Engine::Texture> CreateTexture(ResourceType type);
  static std::string_view GetResourcePath(ResourceType type);
};

}  // namespace Vell::Debugging::Menu
