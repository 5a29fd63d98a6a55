#pragma once

#include <map>
#include <memory>

#include "platform/engine/geometry.h"
#include "platform/engine/object.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// Draws into a window. Rectangles are in screen pixels, from the bottom-left corner.
class Painter {
 public:
  explicit Painter(SDL_Renderer& renderer) : _renderer(renderer) {}

  // Begins a picture, and lets go of the copies of textures that no longer exist.
  void Clear(Color color);

  void Fill(Rect rect, Color color);
  void Draw(Rect rect, const std::shared_ptr<const Texture>& texture, Color tint);

 private:
  using Upload = std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)>;

  SDL_Texture* Uploaded(const std::shared_ptr<const Texture>& texture);

  SDL_Renderer& _renderer;
  std::map<std::weak_ptr<const Texture>, Upload, std::owner_less<>> _uploads;
};

}  // namespace Engine
