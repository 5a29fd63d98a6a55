/*
 * Holds the one Dear ImGui context and drives its frames. The first call to Current within a frame
 * makes the context if need be and begins the frame; AfterGui ends it, and the static Paint then
 * hands the draw lists to a Painter. Those lists name textures by number, so _textures has to stay
 * unchanged from the end of a frame until it has been painted. If nothing calls Current during a
 * frame, there is no picture and Paint draws nothing.
 */
#include "platform/gui/gui_context.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/input.h"
#include "platform/gui/gui_input.h"
#include "platform/gui/painter.h"

namespace Engine {
namespace {

constexpr float CornerRadius = 3;
constexpr float MaxFontPixels = 256;
// Far beyond any screen, and well within what Dear ImGui may convert to an integer.
constexpr float MaxPixels = 1e6f;
// Dear ImGui insists that time passes.
constexpr float MinDeltaTime = 1e-4f;

std::optional<GuiContext>& TheContext() {
  static Base::Immortal<std::optional<GuiContext>> context;
  return *context;
}

ImFontAtlas& StartImGui() {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  // Lets one draw list exceed the 65536 vertices that 16-bit indices reach. In return, Paint has
  // to add each command's vertex offset.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  ConnectGuiInput(io);

  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowBorderSize = 0;
  style.WindowMinSize = {1, 1};
  // The software renderer puts vertices on whole pixels, which frays a feathered edge.
  style.AntiAliasedFill = false;
  style.AntiAliasedLines = false;
  return *io.Fonts;
}

}  // namespace

GuiContext& GuiContext::Current() {
  if (!FrameLoop::IsDrawingGui()) {
    throw Base::InvalidOperationError("The immediate-mode GUI can be drawn only in OnGui.");
  }
  GuiContext& context = TheContext() ? *TheContext() : TheContext().emplace();
  if (!context._isInFrame) context.BeginFrame();
  return context;
}

GuiContext& GuiContext::InWindow() {
  GuiContext& context = Current();
  if (!context._flow.IsInWindow()) throw Base::InvalidOperationError("No GUI window is open.");
  return context;
}

void GuiContext::Paint(Painter& painter) {
  if (!TheContext() || !TheContext()->_hasPicture) return;
  const ImDrawData& picture = *ImGui::GetDrawData();
  for (const ImDrawList* list : std::span(picture.CmdLists, picture.CmdListsCount)) {
    for (const ImDrawCmd& command : list->CmdBuffer) {
      // An empty command can have its index offset at the end of the buffer, where there is no
      // element to refer to.
      if (command.ElemCount > 0) TheContext()->Paint(painter, *list, command);
    }
  }
}

bool GuiContext::IsEditingText() {
  // A held button or slider has an active id as well, but no text state.
  return TheContext() && ImGui::GetActiveID() != 0 &&
         ImGui::GetInputTextState(ImGui::GetActiveID());
}

GuiContext::GuiContext() : _glyphs(StartImGui()) {
  // The subscription holds this address, so the context must stay where TheContext put it.
  FrameLoop::AfterGui().Subscribe([this] { EndFrame(); });
}

float GuiContext::ToPixels(float length) const {
  // Unlike std::clamp, fmax and fmin drop a NaN, which becomes -MaxPixels here.
  return std::round(std::fmin(std::fmax(length * _scale, -MaxPixels), MaxPixels));
}

ImVec2 GuiContext::ToPixels(Vector2 vector) const {
  return {ToPixels(vector.X), ToPixels(vector.Y)};
}

ImRect GuiContext::ToScreen(Rect place) const {
  // Both corners are rounded, not the size, so neighbours meet. At a scale of 1.5, places from 1
  // to 2 and from 2 to 3 become 2 to 3 and 3 to 5.
  ImRect rect(ToPixels(place.Position()), ToPixels(place.Position() + place.Size()));
  rect.Translate(ImGui::GetCurrentWindowRead()->RootWindow->Pos);
  return rect;
}

float GuiContext::Rounding() const { return ToPixels(CornerRadius); }

std::uint32_t GuiContext::Tinted(Color color) const {
  return ImGui::ColorConvertFloat4ToU32(
      {color.R * _tint.R, color.G * _tint.G, color.B * _tint.B, color.A * _tint.A});
}

ImFont& GuiContext::Font(float size, std::string_view text) {
  return _glyphs.Font(static_cast<int>(std::clamp(ToPixels(size), 1.0f, MaxFontPixels)), text);
}

// A texture's name is its position in the list plus one, which leaves null for the glyphs.
void* GuiContext::Use(const std::shared_ptr<const Texture>& texture) {
  // A texture that is used again keeps its name, which lets Dear ImGui join neighbouring draw
  // commands.
  auto found = std::ranges::find(_textures, texture);
  if (found == _textures.end()) found = _textures.insert(found, texture);
  return reinterpret_cast<void*>(found - _textures.begin() + 1);
}

void GuiContext::BeginFrame() {
  _isInFrame = true;
  _hasPicture = false;
  _scale = 1;
  _tint = {};
  _textures.clear();
  // This may delete every font, so it must come before NewFrame, which picks its default font from
  // the atlas.
  _glyphs.BeginFrame();

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(Screen::Width(), Screen::Height());
  io.DeltaTime = std::max(Time::DeltaTime(), MinDeltaTime);
  PassInputToGui(io);
  ImGui::NewFrame();
}

void GuiContext::EndFrame() {
  if (_isInFrame) {
    ImGui::Render();
  } else if (_hasPicture) {
    // Dear ImGui hears nothing until it next draws, so it must not be left in a press or an edit.
    ImGui::ClearActiveID();
    ImGui::GetIO().MouseDown[0] = false;
  }
  // After a frame without GUI this turns false, so the release above happens once and not in each
  // silent frame.
  _hasPicture = std::exchange(_isInFrame, false);
}

void GuiContext::Paint(Painter& painter, const ImDrawList& list, const ImDrawCmd& command) {
  const ImDrawVert& first = list.VtxBuffer[command.VtxOffset];
  // Dear ImGui gives two corners and Mesh wants a size: 10, 20, 110, 70 becomes 10, 20, 100, 50.
  const ImVec4& clip = command.ClipRect;
  const Mesh mesh = {.Positions = &first.pos.x,
                     .TextureCoordinates = &first.uv.x,
                     .Colors = &first.col,
                     .Stride = sizeof first,
                     .VertexCount = list.VtxBuffer.Size - static_cast<int>(command.VtxOffset),
                     .Indices = {&list.IdxBuffer[command.IdxOffset], command.ElemCount},
                     .Clip = {clip.x, clip.y, clip.z - clip.x, clip.w - clip.y}};
  const auto name = reinterpret_cast<std::uintptr_t>(command.TextureId);
  painter.Draw(mesh, name == 0 ? _glyphs.Picture() : _textures[name - 1]);
}

}  // namespace Engine
