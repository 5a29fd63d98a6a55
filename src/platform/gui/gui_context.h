#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/gui/glyph_atlas.h"
#include "platform/gui/gui_flow.h"

struct ImDrawCmd;
struct ImDrawList;
struct ImVec2;

namespace Engine {

class Painter;

// For the immediate-mode GUI itself: its one Dear ImGui context. That is made, and each of its
// frames is begun, only when something is drawn, so a GUI that shows nothing costs nothing.
class GuiContext {
 public:
  // The context within its frame. Raises an InvalidOperationError outside the GUI callbacks.
  static GuiContext& Current();

  // The same, but it also raises that error outside a window.
  static GuiContext& InWindow();

  // Draws the last frame's GUI.
  static void Paint(Painter& painter);

  static bool IsEditingText();

  GuiContext();

  GuiFlow& Flow() { return _flow; }

  float Scale() const { return _scale; }
  void SetScale(float scale) { _scale = scale; }

  Color Tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }

  // Units as whole pixels, so that edges and glyphs stay sharp.
  float ToPixels(float length) const;
  ImVec2 ToPixels(Vector2 vector) const;

  // A place in the open window, as pixels of the screen.
  ImRect ToScreen(Rect place) const;

  // The radius of every corner, in pixels.
  float Rounding() const;

  // The colour under the tint, packed for drawing.
  std::uint32_t Tinted(Color color) const;

  // The font of that size in units, able to show the text.
  ImFont& Font(float size, std::string_view text);

  // Keeps the texture until the frame has been painted, and returns its name in the draw lists.
  void* Use(const std::shared_ptr<const Texture>& texture);

 private:
  void BeginFrame();
  void EndFrame();
  void Paint(Painter& painter, const ImDrawList& list, const ImDrawCmd& command);

  GlyphAtlas _glyphs;
  GuiFlow _flow;
  std::vector<std::shared_ptr<const Texture>> _textures;
  float _scale = 1;
  Color _tint;
  bool _isInFrame = false;
  bool _hasPicture = false;
};

}  // namespace Engine
