/*
 * Measures and draws the face of a control: a rounded background, an icon and text. MeasureFace
 * and DrawFace have to agree on padding, icon size, gap and wrapping, or text would be cut off in
 * a face of its measured size. DrawFace sends text through DrawText, which shortens what does not
 * fit, and its result tells whether the text stayed whole.
 */
#include "platform/gui/gui_face.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gui/gui_context.h"

namespace Engine {
namespace {

constexpr std::string_view Ellipsis = "…";
constexpr float IconGap = 3;

// A `wrapWidth` of 0 wraps nothing.
ImVec2 SizeOf(const ImFont& font, std::string_view text, float wrapWidth = 0) {
  // An empty text is still one line high, which keeps a control without content from collapsing.
  if (text.empty()) return {0, font.FontSize};
  return font.CalcTextSizeA(font.FontSize, FLT_MAX, wrapWidth, text.data(),
                            text.data() + text.size());
}

float WrapWidth(const GuiStyle& style, float room) {
  // A room of -5 gives 1 and not 0, since 0 would turn the wrapping off.
  return style.WordWrap ? std::max(room, 1.0f) : 0;
}

// As much of the first line as fits the width together with an ellipsis.
std::string Shorten(const ImFont& font, std::string_view text, float width) {
  text = text.substr(0, text.find('\n'));
  const char* end = text.data();
  // Sets `end` to the first character that does not fit. With a width of 100 and an ellipsis of
  // 12, the text gets 88.
  font.CalcTextSizeA(font.FontSize, width - SizeOf(font, Ellipsis).x, 0, text.data(),
                     text.data() + text.size(), &end);
  return std::string(text.data(), end).append(Ellipsis);
}

void DrawIcon(GuiContext& gui, ImVec2 corner, float side, const GuiContent& content, Color color) {
  ImGui::GetWindowDrawList()->AddImage(gui.Use(content.Icon), corner,
                                       {corner.x + side, corner.y + side}, {0, 0}, {1, 1},
                                       gui.Tinted(color));
}

void DrawLines(GuiContext& gui, const ImRect& room, std::string_view text, const GuiStyle& style) {
  const ImFont& font = gui.Font(style.FontSize, text);
  const float wrapWidth = WrapWidth(style, room.GetWidth());
  const ImVec2 size = SizeOf(font, text, wrapWidth);
  const float indent =
      style.Alignment == TextAnchor::MiddleCenter ? (room.GetWidth() - size.x) / 2 : 0;
  // Starts on a whole pixel: 31 pixels of text centred in 100 have an indent of 34.5, which
  // becomes 35 from a left edge of 0.
  const ImVec2 corner = {std::round(room.Min.x + indent),
                         std::floor(room.GetCenter().y - size.y / 2)};
  ImGui::GetWindowDrawList()->AddText(&font, font.FontSize, corner, gui.Tinted(style.TextColor),
                                      text.data(), text.data() + text.size(), wrapWidth);
}

bool DrawText(GuiContext& gui, const ImRect& room, std::string_view text, const GuiStyle& style) {
  const ImFont& font = gui.Font(style.FontSize, text);
  const ImVec2 size = SizeOf(font, text);
  // Wrapped text counts as fitting whatever its height. A single line of 14 also passes in a room
  // 12 high, but two lines of 14 in a room of 20 are cut to the first.
  const bool fits = style.WordWrap || (size.x <= room.GetWidth() &&
                                       size.y <= std::max(room.GetHeight(), font.FontSize));
  if (fits) {
    DrawLines(gui, room, text, style);
  } else {
    // The ellipsis is requested first, so that its glyph is there when Shorten measures it.
    DrawLines(gui, room, Shorten(gui.Font(style.FontSize, Ellipsis), text, room.GetWidth()), style);
  }
  return fits;
}

}  // namespace

Vector2 MeasureFace(GuiContext& gui, const GuiContent& content, const GuiStyle& style,
                    float width) {
  const ImFont& font = gui.Font(style.FontSize, content.Text);
  const ImVec2 padding = gui.ToPixels(style.Padding);
  const float icon = content.Icon ? font.FontSize + gui.ToPixels(IconGap) : 0;
  const ImVec2 text = SizeOf(font, content.Text, WrapWidth(style, width - icon - 2 * padding.x));
  // Rounded up, because a text of 40.3 pixels in a room of 40 would be shortened.
  return {std::ceil(icon + text.x) + 2 * padding.x, text.y + 2 * padding.y};
}

bool DrawFace(GuiContext& gui, const ImRect& bounds, const GuiContent& content,
              const GuiStyle& style) {
  ImGui::GetWindowDrawList()->AddRectFilled(bounds.Min, bounds.Max, gui.Tinted(style.Background),
                                            gui.Rounding());
  const ImVec2 padding = gui.ToPixels(style.Padding);
  ImRect room = bounds;
  room.Expand({-padding.x, -padding.y});

  if (content.Icon && content.Text.empty()) {
    const float side = std::min(room.GetWidth(), room.GetHeight());
    const ImVec2 center = room.GetCenter();
    // An icon on its own takes the text's colour and so is dimmed along with it.
    DrawIcon(gui, ImFloor({center.x - side / 2, center.y - side / 2}), side, content,
             style.TextColor);
  } else if (content.Icon) {
    const float side = gui.Font(style.FontSize, "").FontSize;
    DrawIcon(gui, ImFloor({room.Min.x, room.GetCenter().y - side / 2}), side, content,
             GuiSkin::Accent);
    // Must match the icon's share of the width in MeasureFace.
    room.Min.x += side + gui.ToPixels(IconGap);
  }
  return content.Text.empty() || DrawText(gui, room, content.Text, style);
}

}  // namespace Engine
