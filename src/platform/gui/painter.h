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

  // A texture that the renderer cannot take is left out.

  void Fill(Rect rect, Color color);
  void Draw(Rect rect, const std::shared_ptr<const Texture>& texture, Color tint);
  void Draw(const Mesh& mesh, const std::shared_ptr<const Texture>& texture);

 private:
  struct Upload {
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> Copy;
    std::int64_t Size;
  };

  // Null when the renderer cannot take it.
  SDL_Texture* Uploaded(const std::shared_ptr<const Texture>& texture);
  void DropCopiesOfTexturesThatAreGone();

  SDL_Renderer& _renderer;
  std::map<std::weak_ptr<const Texture>, Upload, std::owner_less<>> _uploads;
  // The bytes of the copies, and how many more may be made before those of textures that are gone
  // are let go of within a picture: a picture of many short-lived textures, such as glyphs, would
  // otherwise hold a copy of each.
  std::int64_t _uploadedSize = 0;
  std::int64_t _sizeBeforeSweep = 0;
};

}  // namespace Engine
