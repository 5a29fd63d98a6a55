#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/object.h"

namespace Engine {

// Pictures that are compiled into the application, by paths such as "icon/pin". Main thread only.
class BuiltInResources {
 public:
  // For the code that tidewell_embed_pictures generates. Neither argument is copied.
  static void Add(std::string_view path, std::string_view png);

  // A new texture, named after the path, or null when there is no such picture.
  static std::shared_ptr<Texture> LoadTexture(std::string_view path);
};

}  // namespace Engine
