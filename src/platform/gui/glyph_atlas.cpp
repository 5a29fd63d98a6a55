/*
 * Renders glyphs on demand into one picture of four-channel pixels and registers them with the
 * fonts of Dear ImGui's atlas. Font looks up which characters a text lacks, TryAddGlyph packs
 * their pictures onto shelves from the top down, and the font's lookup table is then rebuilt.
 * Packing drops the cached texture, so Picture makes a new one only after a change. When room runs
 * out the atlas is just marked full, because fonts handed out in this frame must last until
 * BeginFrame clears them.
 */
#include "platform/gui/glyph_atlas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/base/unicode.h"
#include "platform/engine/geometry.h"

namespace Engine {
namespace {

constexpr int Channels = 4;
constexpr int MaxSide = 4096;
constexpr int Gap = 1;
// Untextured shapes take their colour from a white square in the first corner.
constexpr int WhiteSide = 4;
// Dear ImGui wants a font to be current even where no text is drawn.
constexpr int FirstFontSize = 12;

}  // namespace

GlyphAtlas::GlyphAtlas(ImFontAtlas& target) : _target(target) { StartOver(); }

void GlyphAtlas::BeginFrame() {
  // A count of 1 means that a single frame filled a fresh atlas, so a side of 512 becomes 1024. At
  // 2 the side stays as it is.
  if (_isFull) {
    // Glyphs that gathered over many frames are mostly out of use. One frame's are all needed.
    if (_framesSinceStart <= 1) _side = std::min(2 * _side, MaxSide);
    StartOver();
  }
  _framesSinceStart = std::min(_framesSinceStart + 1, 2);
}

ImFont& GlyphAtlas::Font(int size, std::string_view text) {
  ImFont& font = FontOfSize(size);
  std::vector<char32_t> missing;
  while (!text.empty()) {
    char32_t character = Base::PopCodePoint(text);
    // Where ImWchar has 16 bits, U+1F600 would be cut down to a different character.
    if (character > IM_UNICODE_CODEPOINT_MAX) character = Base::ReplacementCharacter;
    if (character >= ' ' && !font.FindGlyphNoFallback(character)) missing.push_back(character);
  }
  if (missing.empty()) return font;

  std::ranges::sort(missing);
  // Each entry takes room of its own, so the two a's of "aab" must become one.
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  for (const char32_t character : missing) {
    if (!TryAddGlyph(font, FontFace::Default(size), character)) _isFull = true;
  }
  font.BuildLookupTable();
  return font;
}

const std::shared_ptr<const Texture>& GlyphAtlas::Picture() {
  if (!_picture) _picture = std::make_shared<Texture>("Glyphs", _side, _side, _pixels);
  return _picture;
}

void GlyphAtlas::StartOver() {
  _fonts.clear();
  _target.ClearFonts();
  _target.Flags = ImFontAtlasFlags_NoBakedLines | ImFontAtlasFlags_NoMouseCursors;
  _target.TexWidth = _target.TexHeight = _side;
  // The centre of the white square: 2 / 512 at the first side.
  _target.TexUvWhitePixel = {0.5f * WhiteSide / _side, 0.5f * WhiteSide / _side};
  _target.TexReady = true;

  _pixels.assign(std::size_t{Channels} * _side * _side, 0);
  _next = {};
  _shelfHeight = 0;
  _framesSinceStart = 0;
  _isFull = false;
  // This has to be packed first, while _next is at the origin, since TexUvWhitePixel points there.
  TryPack(Texture("", WhiteSide, WhiteSide,
                  std::vector<std::uint8_t>(Channels * WhiteSide * WhiteSide, 255)));
  FontOfSize(FirstFontSize);
}

ImFont& GlyphAtlas::FontOfSize(int size) {
  if (const auto known = _fonts.find(size); known != _fonts.end()) return *known->second;

  FontFace& face = FontFace::Default(size);
  _target.Fonts.push_back(IM_NEW(ImFont));
  ImFont& font = *_target.Fonts.back();
  font.ContainerAtlas = &_target;
  font.FontSize = std::max(face.LineHeight(), 1.0f);
  // The space needs no room, and stands in for a glyph that is missing.
  TryAddGlyph(font, face, ' ');
  font.BuildLookupTable();
  _fonts.emplace(size, &font);
  return font;
}

bool GlyphAtlas::TryAddGlyph(ImFont& font, FontFace& face, char32_t character) {
  const Glyph& glyph = face.GlyphFor(character);
  Rect shape;
  Rect source;
  if (glyph.Picture) {
    const std::optional<Spot> spot = TryPack(*glyph.Picture);
    if (!spot) return false;
    const float width = glyph.Picture->Width();
    const float height = glyph.Picture->Height();
    // Top counts upwards from the baseline: with a rounded ascent of 12 and a Top of 9, the
    // picture starts 3 pixels below the line's top.
    shape = {static_cast<float>(glyph.Left), std::round(face.Ascent()) - glyph.Top, width, height};
    source = Rect{static_cast<float>(spot->X), static_cast<float>(spot->Y), width, height} *
             (1.0f / _side);
  }
  font.AddGlyph(nullptr, character, shape.X, shape.Y, shape.X + shape.Width, shape.Y + shape.Height,
                source.X, source.Y, source.X + source.Width, source.Y + source.Height,
                glyph.Advance);
  return true;
}

std::optional<GlyphAtlas::Spot> GlyphAtlas::TryPack(const Texture& picture) {
  // With a side of 512 and _next.X at 500, a picture 20 wide opens a new shelf, one pixel below
  // the tallest picture of the last.
  if (_next.X + picture.Width() > _side) {
    _next = {0, _next.Y + _shelfHeight + Gap};
    _shelfHeight = 0;
  }
  if (picture.Width() > _side || _next.Y + picture.Height() > _side) return std::nullopt;

  const Spot spot = _next;
  const int rowSize = Channels * picture.Width();
  for (int y = 0; y < picture.Height(); ++y) {
    std::copy_n(&picture.Pixels()[y * rowSize], rowSize,
                &_pixels[Channels * ((spot.Y + y) * _side + spot.X)]);
  }
  _next.X += picture.Width() + Gap;
  _shelfHeight = std::max(_shelfHeight, picture.Height());
  _picture.reset();
  return spot;
}

}  // namespace Engine
