#include "platform/engine/font.h"

#include <freetype/freetype.h>

#include <map>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/immortal.h"

namespace Engine {
namespace {

float ToPixels(FT_Pos length) { return static_cast<float>(length) / 64; }

std::shared_ptr<const Texture> ToTexture(const FT_Bitmap& bitmap) {
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(std::size_t{4} * bitmap.width * bitmap.rows, 255);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    for (unsigned x = 0; x < bitmap.width; ++x) {
      pixels[4 * (y * bitmap.width + x) + 3] = bitmap.buffer[y * bitmap.pitch + x];
    }
  }
  return std::make_shared<Texture>("", bitmap.width, bitmap.rows, std::move(pixels));
}

}  // namespace

// Each face has a library object of its own, so that faces share nothing across threads.
struct FontFace::Handles {
  ~Handles() { FT_Done_FreeType(Library); }

  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
};

std::filesystem::path FontFace::DefaultFile() { return TIDEWELL_DEFAULT_FONT; }

std::span<const std::byte> FontFace::DefaultBytes() {
  static Base::Immortal<std::string> bytes(Base::ReadFile(DefaultFile()));
  return std::as_bytes(std::span(*bytes));
}

FontFace& FontFace::Default(int size) {
  static Base::Immortal<std::map<int, FontFace>> faces;
  return faces->try_emplace(size, DefaultBytes(), size).first->second;
}

FontFace::FontFace(std::span<const std::byte> bytes, int pointSize)
    : _handles(std::make_unique<Handles>()) {
  if (pointSize <= 0 || FT_Init_FreeType(&_handles->Library) ||
      FT_New_Memory_Face(_handles->Library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                         std::ssize(bytes), 0, &_handles->Face) ||
      FT_Set_Pixel_Sizes(_handles->Face, 0, pointSize)) {
    throw Base::FormatError("The font could not be loaded.");
  }
}

FontFace::~FontFace() = default;

std::string FontFace::FamilyName() const {
  return _handles->Face->family_name ? _handles->Face->family_name : "";
}

float FontFace::Ascent() const { return ToPixels(_handles->Face->size->metrics.ascender); }

float FontFace::LineHeight() const { return ToPixels(_handles->Face->size->metrics.height); }

const Glyph& FontFace::GlyphFor(char32_t character) {
  const auto [entry, isNew] = _glyphs.try_emplace(character);
  constexpr int Flags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
  if (isNew && FT_Load_Char(_handles->Face, character, Flags) == 0) {
    const FT_GlyphSlot slot = _handles->Face->glyph;
    entry->second = {ToTexture(slot->bitmap), slot->bitmap_left, slot->bitmap_top,
                     ToPixels(slot->advance.x)};
  }
  return entry->second;
}

}  // namespace Engine
