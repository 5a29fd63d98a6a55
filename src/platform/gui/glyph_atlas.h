#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/font.h"

struct ImFont;
struct ImFontAtlas;

namespace Engine {

// The fonts of the immediate-mode GUI, in one picture. A glyph is rendered when it is first shown:
// baking all of a Chinese font at every size would take seconds.
class GlyphAtlas {
 public:
  // Takes over the filling of `target`, which must outlive it.
  explicit GlyphAtlas(ImFontAtlas& target);

  // Call between frames. An atlas that has run full starts over, and its fonts end.
  void BeginFrame();

  // The font of that size in pixels, with the glyphs for `text`. Those that find no room are
  // missing until the next frame.
  ImFont& Font(int size, std::string_view text);

  const std::shared_ptr<const Texture>& Picture();

 private:
  struct Spot {
    int X = 0;
    int Y = 0;
  };

  void StartOver();
  ImFont& FontOfSize(int size);
  bool TryAddGlyph(ImFont& font, FontFace& face, char32_t character);
  std::optional<Spot> TryPack(const Texture& picture);

  ImFontAtlas& _target;
  std::map<int, ImFont*> _fonts;  // Owned by the target.
  int _side = 512;
  std::vector<std::uint8_t> _pixels;
  std::shared_ptr<const Texture> _picture;
  Spot _next;
  int _shelfHeight = 0;
  int _framesSinceStart = 0;
  bool _isFull = false;
};

}  // namespace Engine
