/*
 * Draws rectangles, textures and meshes through an SDL renderer. Rectangles come with y counted
 * from the bottom and are turned over for SDL. Textures are copied to the renderer on first use
 * and found again through references that do not keep them alive. Copies whose texture is gone are
 * dropped at each Clear, and also between clears once enough has been uploaded.
 */
#include "platform/gui/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/input.h"

namespace Engine {
namespace {

Uint8 ToByte(float channel) {
  // Values outside 0 to 1 are clamped first, as the cast would wrap them. 0.5 gives 127.5, which
  // rounds to 128.
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

// Each edge is rounded on its own, so that rectangles which touch leave no seam.
SDL_FRect ToWindow(Rect rect) {
  const float left = std::round(rect.X);
  const float top = std::round(rect.Y + rect.Height);
  // On a screen 100 high, a Y of 10.4 and a height of 20.3 give edges at 10 and 31, so the result
  // starts at 69 and is 21 high.
  return {left, Screen::Height() - top, std::round(rect.X + rect.Width) - left,
          top - std::round(rect.Y)};
}

void SetColor(SDL_Renderer& renderer, Color color) {
  SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(&renderer, ToByte(color.R), ToByte(color.G), ToByte(color.B),
                         ToByte(color.A));
}

}  // namespace

void Painter::Clear(Color color) {
  DropCopiesOfTexturesThatAreGone();
  SetColor(_renderer, color);
  SDL_RenderClear(&_renderer);
}

void Painter::Fill(Rect rect, Color color) {
  const SDL_FRect target = ToWindow(rect);
  // A thin rectangle can round to nothing.
  if (target.w <= 0 || target.h <= 0) return;
  SetColor(_renderer, color);
  SDL_RenderFillRectF(&_renderer, &target);
}

void Painter::Draw(Rect rect, const std::shared_ptr<const Texture>& texture, Color tint) {
  SDL_Texture* upload = Uploaded(texture);
  if (!upload) return;
  SDL_SetTextureColorMod(upload, ToByte(tint.R), ToByte(tint.G), ToByte(tint.B));
  SDL_SetTextureAlphaMod(upload, ToByte(tint.A));
  const SDL_FRect target = ToWindow(rect);
  SDL_RenderCopyF(&_renderer, upload, nullptr, &target);
}

void Painter::Draw(const Mesh& mesh, const std::shared_ptr<const Texture>& texture) {
  const SDL_Rect clip = {static_cast<int>(mesh.Clip.X), static_cast<int>(mesh.Clip.Y),
                         static_cast<int>(mesh.Clip.Width), static_cast<int>(mesh.Clip.Height)};
  if (SDL_RectEmpty(&clip)) return;
  SDL_RenderSetClipRect(&_renderer, &clip);
  // Positions, colours and texture coordinates share one stride, as they lie interleaved in the
  // same vertices.
  SDL_RenderGeometryRaw(&_renderer, Uploaded(texture), mesh.Positions, mesh.Stride,
                        static_cast<const SDL_Color*>(mesh.Colors), mesh.Stride,
                        mesh.TextureCoordinates, mesh.Stride, mesh.VertexCount, mesh.Indices.data(),
                        static_cast<int>(mesh.Indices.size()), sizeof(std::uint16_t));
  // The clip would otherwise hold for whatever is drawn next.
  SDL_RenderSetClipRect(&_renderer, nullptr);
}

SDL_Texture* Painter::Uploaded(const std::shared_ptr<const Texture>& texture) {
  if (const auto known = _uploads.find(texture); known != _uploads.end()) {
    return known->second.Copy.get();
  }

  const std::int64_t size = std::ssize(texture->Pixels());
  _sizeBeforeSweep -= size;
  // Sweeps before the new copy is made, so that the memory of old ones is free for it.
  if (_sizeBeforeSweep < 0) DropCopiesOfTexturesThatAreGone();
  Upload upload{{SDL_CreateTexture(&_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                   texture->Width(), texture->Height()),
                 &SDL_DestroyTexture},
                size};
  SDL_Texture* copy = upload.Copy.get();
  // A copy that could not be made is not recorded, so the next draw tries again.
  if (!copy) return nullptr;
  _uploads.emplace(texture, std::move(upload));
  _uploadedSize += size;
  // The pitch is the length of one line at 4 bytes a pixel: 400 for a width of 100.
  SDL_UpdateTexture(copy, nullptr, texture->Pixels().data(), 4 * texture->Width());
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  return copy;
}

void Painter::DropCopiesOfTexturesThatAreGone() {
  // With 40 << 20 still uploaded, the next sweep waits for as much again; with 5 << 20 it waits
  // for this minimum.
  constexpr std::int64_t LeastBetweenSweeps = std::int64_t{16} << 20;
  std::erase_if(_uploads, [this](const auto& entry) {
    if (!entry.first.expired()) return false;
    // Runs once for each entry that goes, and erasing the entry destroys its SDL texture.
    _uploadedSize -= entry.second.Size;
    return true;
  });
  // As many more as there are, so that sweeping takes a bounded share of the time.
  _sizeBeforeSweep = std::max(_uploadedSize, LeastBetweenSweeps);
}

}  // namespace Engine
