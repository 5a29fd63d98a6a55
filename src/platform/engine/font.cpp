/*
 * Loads a font through FreeType and hands out glyphs and advances from a cache shared by all
 * faces. Each face maps characters to its glyphs, while one list orders the glyphs of all faces by
 * last use; every map entry points to its place in the list, and every list entry names its face
 * and character. GlyphFor and AdvanceOf take the cache's mutex, move a hit to the end of the list,
 * and on a miss go through Load and Remember.
 */
#include "platform/engine/font.h"

#include <freetype/freetype.h>

#include <map>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/immortal.h"

namespace Engine {
namespace {

// What a glyph costs in the cache besides its picture.
constexpr std::int64_t GlyphOverhead = 128;

// FreeType gives these lengths in 64ths of a pixel, so 96 becomes 1.5.
float ToPixels(FT_Pos length) { return static_cast<float>(length) / 64; }

std::shared_ptr<const Texture> ToTexture(const FT_Bitmap& bitmap) {
  // The size test is done in 64 bits, before anything is allocated.
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY ||
      std::int64_t{4} * bitmap.width * bitmap.rows > FontFace::GlyphCacheSize) {
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(std::size_t{4} * bitmap.width * bitmap.rows, 255);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    for (unsigned x = 0; x < bitmap.width; ++x) {
      // Only the fourth byte of each pixel, the alpha, takes the coverage. Rows are stepped by
      // pitch, which can be larger than the width.
      pixels[4 * (y * bitmap.width + x) + 3] = bitmap.buffer[y * bitmap.pitch + x];
    }
  }
  return std::make_shared<Texture>("", bitmap.width, bitmap.rows, std::move(pixels));
}

}  // namespace

// Each face has a library object of its own, so that faces share nothing across threads.
struct FontFace::Handles {
  // This also frees the face, which belongs to the library.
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
  // A face is built only for a size not seen before. If that throws, no entry stays behind and the
  // next call tries again.
  return faces->try_emplace(size, DefaultBytes(), size).first->second;
}

FontFace::FontFace(std::span<const std::byte> bytes, int pointSize)
    : _handles(std::make_unique<Handles>()) {
  // FreeType returns zero for success, so the chain stops at the first step that fails. A width of
  // 0 means the same as the height.
  if (pointSize <= 0 || FT_Init_FreeType(&_handles->Library) ||
      FT_New_Memory_Face(_handles->Library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                         std::ssize(bytes), 0, &_handles->Face) ||
      FT_Set_Pixel_Sizes(_handles->Face, 0, pointSize)) {
    throw Base::FormatError("The font could not be loaded.");
  }
}

// The glyphs of every face, the least recently drawn first. It guards every face's glyphs, so
// that a face can make room among another's.
struct FontFace::Cache {
  std::mutex Mutex;
  std::list<Use> Uses;
  std::int64_t Size = 0;
};

FontFace::Cache& FontFace::TheCache() {
  static Base::Immortal<Cache> cache;
  return *cache;
}

FontFace::~FontFace() {
  // Another face may be evicting from this one until the lock is held. Afterwards no list entry
  // may still point to this face.
  const std::lock_guard lock(TheCache().Mutex);
  while (!_glyphs.empty()) Forget(_glyphs.begin());
}

std::string FontFace::FamilyName() const {
  return _handles->Face->family_name ? _handles->Face->family_name : "";
}

float FontFace::Ascent() const { return ToPixels(_handles->Face->size->metrics.ascender); }

float FontFace::LineHeight() const { return ToPixels(_handles->Face->size->metrics.height); }

Glyph FontFace::GlyphFor(char32_t character) {
  Cache& cache = TheCache();
  const std::lock_guard lock(cache.Mutex);
  if (const auto found = _glyphs.find(character); found != _glyphs.end()) {
    if (found->second.IsRendered) {
      cache.Uses.splice(cache.Uses.end(), cache.Uses, found->second.Place);
      return found->second.Shape;
    }
    // Only the advance was cached. The entry has to go first, since Remember's emplace would not
    // replace it.
    Forget(found);
  }
  // The glyph is copied out while the lock is held, as the entry may be evicted once it is
  // released. The shared picture outlives the eviction.
  return Remember(character, Load(character, /*render=*/true), /*isRendered=*/true).Shape;
}

float FontFace::AdvanceOf(char32_t character) {
  Cache& cache = TheCache();
  const std::lock_guard lock(cache.Mutex);
  if (const auto found = _glyphs.find(character); found != _glyphs.end()) {
    // An entry with or without a picture will do here.
    cache.Uses.splice(cache.Uses.end(), cache.Uses, found->second.Place);
    return found->second.Shape.Advance;
  }
  return Remember(character, Load(character, /*render=*/false), /*isRendered=*/false).Shape.Advance;
}

Glyph FontFace::Load(char32_t character, bool render) {
  const int flags = (render ? FT_LOAD_RENDER : 0) | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
  // A character that fails to load becomes an empty glyph, which is cached like any other and so
  // not retried at each draw.
  if (FT_Load_Char(_handles->Face, character, flags) != 0) return {};
  const FT_GlyphSlot slot = _handles->Face->glyph;
  return {render ? ToTexture(slot->bitmap) : nullptr, slot->bitmap_left, slot->bitmap_top,
          ToPixels(slot->advance.x)};
}

const FontFace::Cached& FontFace::Remember(char32_t character, Glyph glyph, bool isRendered) {
  Cache& cache = TheCache();
  const std::int64_t size =
      GlyphOverhead + (glyph.Picture ? std::ssize(glyph.Picture->Pixels()) : 0);
  // Room is made before the new entry exists, so it cannot evict itself. A glyph larger than the
  // limit empties the cache and is still kept.
  while (!cache.Uses.empty() && cache.Size + size > GlyphCacheSize) {
    FontFace& oldest = *cache.Uses.front().Face;
    oldest.Forget(oldest._glyphs.find(cache.Uses.front().Character));
  }
  const auto entry =
      _glyphs.emplace(character, Cached{std::move(glyph), isRendered, cache.Uses.end()}).first;
  try {
    entry->second.Place = cache.Uses.insert(cache.Uses.end(), {this, character, size});
  } catch (...) {
    // Without its place in the list the entry would break Forget, which follows Place.
    _glyphs.erase(entry);
    throw;
  }
  cache.Size += size;
  return entry->second;
}

void FontFace::Forget(std::unordered_map<char32_t, Cached>::iterator glyph) {
  Cache& cache = TheCache();
  // The size is read from the list entry, so this comes before the erasing.
  cache.Size -= glyph->second.Place->Size;
  cache.Uses.erase(glyph->second.Place);
  _glyphs.erase(glyph);
}

}  // namespace Engine
