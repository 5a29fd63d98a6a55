#pragma once

#include "platform/gui/gui.h"

struct ImRect;

// For the immediate-mode GUI itself: measures and draws what a control shows, in pixels.
namespace Engine {

class GuiContext;

// The size of the content with its padding. A style that wraps does so within `width`.
Vector2 MeasureFace(GuiContext& gui, const GuiContent& content, const GuiStyle& style, float width);

// Draws the background and the content. Returns whether all of the text found room.
bool DrawFace(GuiContext& gui, const ImRect& bounds, const GuiContent& content,
              const GuiStyle& style);

}  // namespace Engine
