#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <span>
#include <unordered_map>

#include "platform/engine/object.h"

namespace Engine {

// In pixels, from the pen's place on the baseline.
struct Glyph {
  std::shared_ptr<const Texture> Picture;  // White, its shape in the alpha. Null for a space.
  int Left = 0;
  int Top = 0;
  float Advance = 0;
};

// How loading a face ended, for callers that report a code.
enum class FontEngineError {
  Success = 0,
  Unusable_Font = 1,  // The bytes are not a font that can have this size.
  Invalid_File = 4,
};

// A font at one size. One thread at a time may use a face.
//
// The glyphs of all faces share one cache of GlyphCacheSize bytes: what was drawn least recently
// makes way, so that text of many large characters costs no more than that, and each of them is
// rendered again when it is drawn again.
class FontFace {
 public:
  // The file of the font that the user interface is drawn in, and its bytes.
  static std::filesystem::path DefaultFile();
  static std::span<const std::byte> DefaultBytes();

  // That font at a size in pixels. Main thread only.
  static FontFace& Default(int size);

  // The bytes are not copied, and must outlive the face. A point is one pixel. Raises a FormatError
  // when they are not a font that can have this size.
  FontFace(std::span<const std::byte> bytes, int pointSize);
  ~FontFace();

  std::string FamilyName() const;
  float Ascent() const;
  float LineHeight() const;

  // Its picture is null for a space, and for a glyph too large for the cache.
  Glyph GlyphFor(char32_t character);

  // The glyph's advance alone, which is far cheaper to find than its picture.
  float AdvanceOf(char32_t character);

  // Each glyph counts its picture's pixels and a little for itself.
  static constexpr std::int64_t GlyphCacheSize = std::int64_t{32} << 20;

 private:
  struct Handles;
  struct Use {
    FontFace* Face;
    char32_t Character;
    std::int64_t Size;
  };
  struct Cached {
    Glyph Shape;
    bool IsRendered;
    std::list<Use>::iterator Place;
  };

  struct Cache;
  static Cache& TheCache();

  // Needs the cache's mutex.
  Glyph Load(char32_t character, bool render);
  const Cached& Remember(char32_t character, Glyph glyph, bool isRendered);
  void Forget(std::unordered_map<char32_t, Cached>::iterator glyph);

  std::unique_ptr<Handles> _handles;
  std::unordered_map<char32_t, Cached> _glyphs;
};

}  // namespace Engine
