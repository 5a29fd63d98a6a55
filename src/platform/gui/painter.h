#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "platform/engine/geometry.h"
#include "platform/engine/object.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// Triangles whose vertices are `Stride` bytes apart. Unlike all else here, the positions and the
// clip rectangle run from the top-left corner.
struct Mesh {
  const float* Positions = nullptr;
  const float* TextureCoordinates = nullptr;
  const void* Colors = nullptr;  // Four bytes each: red, green, blue, alpha.
  int Stride = 0;
  int VertexCount = 0;
  std::span<const std::uint16_t> Indices;
  Rect Clip;
};

// Draws into a window. Rectangles are in screen pixels, from the bottom-left corner.
class Painter {
 public:
  explicit Painter(SDL_Renderer& renderer) : _renderer(renderer) {}

  // Begins a picture, and lets go of the copies of textures that no longer exist.
  void Clear(Color color);

  void Fill(Rect rect, Color color);
  void Draw(Rect rect, const std::shared_ptr<const Texture>& texture, Color tint);
  void Draw(const Mesh& mesh, const std::shared_ptr<const Texture>& texture);

 private:
  using Upload = std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)>;

  SDL_Texture* Uploaded(const std::shared_ptr<const Texture>& texture);

  SDL_Renderer& _renderer;
  std::map<std::weak_ptr<const Texture>, Upload, std::owner_less<>> _uploads;
};

}  // namespace Engine
