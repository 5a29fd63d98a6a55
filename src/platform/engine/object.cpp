#include "platform/engine/object.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <stdexcept>

#include "platform/base/errors.h"
#include "platform/reflection/describe.h"

namespace Engine {
namespace {

constexpr int Channels = 4;

// A file of a few kilobytes can describe an image of gigabytes.
constexpr std::int64_t MaxPngPixels = 8192 * 8192;

}  // namespace

TIDEWELL_DESCRIBE(Object);
TIDEWELL_DESCRIBE(TextAsset).Extends<Object>();
TIDEWELL_DESCRIBE(Texture).Extends<Object>();

std::shared_ptr<Texture> Texture::FromPng(std::string name, std::string_view png) {
  int width = 0;
  int height = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(nullptr, &stbi_image_free);
  // The signature is checked here so that the decoders of other formats never see the bytes.
  if (png.starts_with("\x89PNG") && std::in_range<int>(png.size())) {
    const auto* bytes = reinterpret_cast<const stbi_uc*>(png.data());
    const int length = static_cast<int>(png.size());
    if (stbi_info_from_memory(bytes, length, &width, &height, nullptr) &&
        std::int64_t{width} * height > MaxPngPixels) {
      throw Base::FormatError("The image \"" + name + "\" is too large.");
    }
    pixels.reset(stbi_load_from_memory(bytes, length, &width, &height, nullptr, Channels));
  }
  if (!pixels) throw Base::FormatError("\"" + name + "\" is not a PNG image.");
  const std::size_t size = std::size_t{Channels} * width * height;
  return std::make_shared<Texture>(std::move(name), width, height,
                                   std::vector(pixels.get(), pixels.get() + size));
}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : Object(std::move(name)), _width(width), _height(height), _pixels(std::move(pixels)) {
  if (width <= 0 || height <= 0 || _pixels.size() != std::size_t{Channels} * width * height) {
    throw std::invalid_argument("The pixels do not match the texture's size.");
  }
}

std::string Texture::ToPng() const {
  std::string png;
  const auto append = [](void* out, void* bytes, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
  };
  stbi_write_png_to_func(append, &png, _width, _height, Channels, _pixels.data(), 0);
  return png;
}

}  // namespace Engine
