/*
 * Draws pictures and wrapped text through a Painter, and turns pointer input into button clicks. A
 * label is split into lines by Wrap and PopLine on each draw, then set glyph by glyph from the top
 * line down. A button keeps one flag between updates, set by a press and used up by the release,
 * and asks the canvas both times what lies under the pointer. The described types are registered
 * when the code loads.
 */
#include "platform/gui/widgets.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/base/strings.h"
#include "platform/base/unicode.h"
#include "platform/engine/font.h"
#include "platform/engine/input.h"
#include "platform/engine/node_template.h"
#include "platform/gui/painter.h"
#include "platform/reflection/describe.h"

namespace Engine {
namespace {

// The upper bound for a font face's size after scaling, whatever a scene or canvas asks for.
constexpr float MaxFontPixels = 512;

float WidthOf(std::string_view line, FontFace& font) {
  float width = 0;
  while (!line.empty()) width += font.AdvanceOf(Base::PopCodePoint(line));
  return width;
}

// Takes as much as fits off the text, at least one character, breaking after a space if it can.
std::string_view PopLine(std::string_view& text, FontFace& font, float maxWidth) {
  // In the loop, length is the number of bytes before the character being looked at, as it is only
  // advanced between rounds. With advances of 10 and a limit of 35, "ab cd" overflows at 'c' (40);
  // length is 3 and so is afterSpace, so the line is "ab" and "cd" stays in the text.
  std::size_t length = 0;
  std::size_t afterSpace = 0;
  float width = 0;
  for (std::string_view rest = text; !rest.empty(); length = text.size() - rest.size()) {
    const char32_t character = Base::PopCodePoint(rest);
    width += font.AdvanceOf(character);
    // A space never causes a break, so it may hang over the edge. The test of length keeps a first
    // character that is too wide by itself; without it nothing would be taken and Wrap would loop
    // forever.
    if (character == ' ') {
      afterSpace = length + 1;
    } else if (width > maxWidth && length > 0) {
      if (afterSpace > 0) length = afterSpace;
      break;
    }
  }
  return Base::Trim(std::exchange(text, text.substr(length)).substr(0, length));
}

std::vector<std::string_view> Wrap(std::string_view text, FontFace& font, float maxWidth) {
  std::vector<std::string_view> lines;
  // The do loop runs once even for an empty paragraph, which therefore becomes a blank line. The
  // lines are views into the text, so they last only as long as it does.
  for (std::string_view paragraph : Base::Split(text, '\n')) {
    do lines.push_back(PopLine(paragraph, font, maxWidth));
    while (!paragraph.empty());
  }
  return lines;
}

}  // namespace

TIDEWELL_DESCRIBE(Image).Extends<Graphic>();
TIDEWELL_DESCRIBE(Label).Extends<Graphic>();
TIDEWELL_DESCRIBE(Button).Extends<Component>();

void Image::ReadSettings(const ComponentSettings& settings) {
  Graphic::ReadSettings(settings);
  _picture = settings.Asset<Texture>("Picture");
}

// The cast relies on the original being of this same class. The copy shares the texture.
void Image::CopyFrom(const Component& original) {
  Graphic::CopyFrom(original);
  _picture = static_cast<const Image&>(original)._picture;
}

void Image::Draw(Painter& painter, Rect bounds, float) const {
  _picture ? painter.Draw(bounds, _picture, Tint()) : painter.Fill(bounds, Tint());
}

void Label::SetText(std::string_view text) {
  // Setting the same text again raises nothing. Listeners run after the change, so Text() already
  // gives them the new value.
  if (text == _text) return;
  _text = text;
  _textChanged.Raise(_text);
}

void Label::ReadSettings(const ComponentSettings& settings) {
  Graphic::ReadSettings(settings);
  settings.Read("Text", _text);
  settings.Read("FontSize", _fontSize);
}

// Takes over the content only; those who listen to the original's TextChanged do not hear the
// copy.
void Label::CopyFrom(const Component& original) {
  Graphic::CopyFrom(original);
  const auto& label = static_cast<const Label&>(original);
  _text = label._text;
  _fontSize = label._fontSize;
}

void Label::Draw(Painter& painter, Rect bounds, float scale) const {
  // The scale takes the font size from canvas units to pixels: 20 at a scale of 1.5 asks for a
  // face of 30.
  FontFace& font =
      FontFace::Default(std::lround(std::clamp(_fontSize * scale, 1.0f, MaxFontPixels)));
  const std::vector<std::string_view> lines = Wrap(_text, font, bounds.Width);

  float baseline =
      std::round(bounds.Center().Y + lines.size() * font.LineHeight() / 2 - font.Ascent());
  for (std::string_view line : lines) {
    // A line off the screen needs no pictures of its glyphs.
    const bool isOffScreen =
        baseline > Screen::Height() + font.LineHeight() || baseline < -font.LineHeight();
    // Emptied rather than skipped, so that the baseline below still moves on.
    if (isOffScreen) line = {};
    float pen = std::round(bounds.Center().X - WidthOf(line, font) / 2);
    while (!line.empty()) {
      const Glyph& glyph = font.GlyphFor(Base::PopCodePoint(line));
      if (const auto& picture = glyph.Picture) {
        const float width = picture->Width();
        const float height = picture->Height();
        painter.Draw({pen + glyph.Left, baseline + glyph.Top - height, width, height}, picture,
                     Tint());
      }
      // Outside the test for a picture, because a glyph without one, such as a space, still takes
      // up room.
      pen += glyph.Advance;
    }
    baseline -= font.LineHeight();
  }
}

void Button::OnUpdate() {
  const Pointer pointer = Input::PrimaryPointer();
  // Remembers whether the press began here. A press and release within one update still click, as
  // the code below then runs at once.
  if (pointer.WentDown) _isPressed = IsTopmostAt(pointer.Position);
  // While the pointer is held, the first test returns before the flag is touched. Once it is up,
  // the exchange clears the flag, so one press gives at most one click, and a press that ends
  // without WentUp gives none.
  if (pointer.IsDown || !std::exchange(_isPressed, false)) return;
  if (pointer.WentUp && IsTopmostAt(pointer.Position)) {
    _sceneOnClick.Raise();
    _onClick.Raise();
  }
}

bool Button::IsTopmostAt(Vector2 screenPosition) const {
  const std::shared_ptr<Graphic> hit = Canvas::Raycast(screenPosition);
  // Climbs from the graphic that was hit to the nearest node with a button, and that one alone
  // decides. A button inside another thus keeps the click from the outer one.
  for (const SceneNode* node = hit ? &hit->Node() : nullptr; node; node = node->Parent()) {
    if (const auto nearest = node->GetComponent<Button>()) return nearest.get() == this;
  }
  return false;
}

}  // namespace Engine
