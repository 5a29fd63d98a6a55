#include "platform/engine/object.h"

#include <spng.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/base/errors.h"
#include "platform/reflection/describe.h"

namespace Engine {
namespace {

constexpr int Channels = 4;

// The budget of a texture. A file of a few kilobytes can describe an image of gigabytes.
constexpr std::int64_t MaxPngPixels = 4096 * 4096;

// A side may be long as long as the whole stays within the pixels above.
constexpr std::uint32_t MaxPngSide = 1 << 16;

// Beyond the text, time and colour chunks of any real image. They are read, then dropped.
constexpr std::size_t MaxAncillaryBytes = 1 << 20;

using Context = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

Context NewContext(int flags) {
  Context context(spng_ctx_new(flags), &spng_ctx_free);
  if (!context) throw std::bad_alloc();
  return context;
}

[[noreturn]] void ThrowNotPng(const std::string& name) {
  throw Base::FormatError("\"" + name + "\" is not a PNG image.");
}

// Reads as far as the header. The limits are set before the first byte is read, so that no chunk
// header can make the decoder reserve more than the file holds.
Context OpenPng(const std::string& name, std::string_view png, spng_ihdr& header) {
  Context context = NewContext(0);
  spng_set_image_limits(context.get(), MaxPngSide, MaxPngSide);
  spng_set_chunk_limits(context.get(), png.size(), MaxAncillaryBytes);
  if (!png.starts_with("\x89PNG") || spng_set_png_buffer(context.get(), png.data(), png.size()) ||
      spng_get_ihdr(context.get(), &header)) {
    ThrowNotPng(name);
  }
  if (std::int64_t{header.width} * header.height > MaxPngPixels) {
    throw Base::BudgetError("The image \"" + name +
                            "\" is over the budget of a texture: more than 4096 × 4096 pixels.");
  }
  return context;
}

}  // namespace

TIDEWELL_DESCRIBE(Object);
TIDEWELL_DESCRIBE(TextAsset).Extends<Object>();
TIDEWELL_DESCRIBE(Texture).Extends<Object>();

std::int64_t Texture::DecodedSizeOf(const std::string& name, std::string_view png) {
  spng_ihdr header{};
  OpenPng(name, png, header);
  return std::int64_t{Channels} * header.width * header.height;
}

std::shared_ptr<Texture> Texture::FromPng(std::string name, std::string_view png) {
  spng_ihdr header{};
  const Context context = OpenPng(name, png, header);
  std::size_t size = 0;
  // The decoder's own count must agree with the one that was checked.
  if (spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size) ||
      size != std::size_t{Channels} * header.width * header.height) {
    ThrowNotPng(name);
  }
  std::vector<std::uint8_t> pixels(size);
  if (spng_decode_image(context.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
    ThrowNotPng(name);
  }
  return std::make_shared<Texture>(std::move(name), static_cast<int>(header.width),
                                   static_cast<int>(header.height), std::move(pixels));
}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : Object(std::move(name)), _width(width), _height(height), _pixels(std::move(pixels)) {
  if (width <= 0 || height <= 0 || _pixels.size() != std::size_t{Channels} * width * height) {
    throw std::invalid_argument("The pixels do not match the texture's size.");
  }
}

std::string Texture::ToPng() const {
  const Context context = NewContext(SPNG_CTX_ENCODER);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(_width);
  header.height = static_cast<std::uint32_t>(_height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int error = spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  if (error == 0) error = spng_set_ihdr(context.get(), &header);
  if (error == 0) {
    error = spng_encode_image(context.get(), _pixels.data(), _pixels.size(), SPNG_FMT_PNG,
                              SPNG_ENCODE_FINALIZE);
  }
  std::size_t length = 0;
  const std::unique_ptr<void, decltype(&std::free)> bytes(
      error == 0 ? spng_get_png_buffer(context.get(), &length, &error) : nullptr, &std::free);
  if (!bytes) throw Base::ApplicationError(std::string("PNG encoding: ") + spng_strerror(error));
  return std::string(static_cast<const char*>(bytes.get()), length);
}

}  // namespace Engine
