#pragma once

#include <filesystem>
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

  const Glyph& GlyphFor(char32_t character);

 private:
  struct Handles;

  std::unique_ptr<Handles> _handles;
  std::unordered_map<char32_t, Glyph> _glyphs;
};

}  // namespace Engine
