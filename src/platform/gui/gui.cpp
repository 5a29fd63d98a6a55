/*
 * Turns each call for a control into layout, input handling and drawing on Dear ImGui. Place first
 * works out a Slot with the control's bounds and identity. Label, Box, Button and Toggle pass it
 * to Occupy, which tells whether to go on, and then draw their own faces; TextField and Slider
 * leave input and drawing to Dear ImGui's widgets, set up by a NativeWidget and a Palette. Report
 * ends the path by raising ControlDrawn for the part that is visible.
 */
#include "platform/gui/gui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/base/enum_names.h"
#include "platform/base/immortal.h"
#include "platform/engine/input.h"
#include "platform/gui/gui_context.h"
#include "platform/gui/gui_face.h"

namespace Engine {
namespace {

constexpr Color Transparent = {0, 0, 0, 0};
constexpr float DisabledOpacity = 0.4f;
constexpr float HoveredHighlight = 0.2f;
constexpr float HeldHighlight = 0.6f;
constexpr float CheckMarkInset = 0.2f;
constexpr float MaxRoundingError = 2;  // In pixels.

// A control that has been given its place and its identity.
struct Slot {
  GuiContext& Context;
  GuiControlKind Kind;
  ImGuiID Id;
  ImRect Bounds;
};

// Sets the colours of Dear ImGui's own widgets for a scope.
class Palette {
 public:
  // The destructor pops as many colours as were pushed here, so palettes must end in the reverse
  // order of their making.
  Palette(GuiContext& gui, std::initializer_list<std::pair<ImGuiCol, Color>> colors)
      : _count(static_cast<int>(colors.size())) {
    for (const auto& [part, color] : colors) ImGui::PushStyleColor(part, gui.Tinted(color));
  }
  ~Palette() { ImGui::PopStyleColor(_count); }

 private:
  int _count;
};

Color Highlighted(Color color, float amount) {
  const auto mix = [amount](float from, float to) { return from + (to - from) * amount; };
  constexpr Color Accent = GuiSkin::Accent;
  return {mix(color.R, Accent.R), mix(color.G, Accent.G), mix(color.B, Accent.B), color.A};
}

// The width comes from the call's size, else from the style's fixed width, else from the room if
// the style stretches, else from the content. The height is settled after it, because wrapped text
// grows taller as it gets narrower. Each call takes an id from the flow, also for a control that
// turns out to be hidden, so call it exactly once for each control.
Slot Place(GuiControlKind kind, const GuiContent& content, const GuiStyle& style,
           const GuiSize& size) {
  GuiContext& gui = GuiContext::InWindow();
  // Stays at one pixel or more, even where the reserve exceeds what is left.
  const float room = std::max(gui.Flow().Advance().X - gui.ToPixels(size.Reserve), 1.0f);
  const std::optional<float> fixedWidth = size.Width ? size.Width : style.FixedWidth;
  const std::optional<float> fixedHeight = size.Height ? size.Height : style.FixedHeight;

  float width = room;
  if (fixedWidth) {
    width = gui.ToPixels(*fixedWidth);
    // The last control of a row makes up for the rounding of those before it.
    if (std::abs(width - room) <= MaxRoundingError) width = room;
  } else if (!style.StretchWidth) {
    width = MeasureFace(gui, content, style, FLT_MAX).X;
  }
  const float height =
      fixedHeight ? gui.ToPixels(*fixedHeight) : MeasureFace(gui, content, style, width).Y;

  const ImVec2 corner = ImGui::GetCursorScreenPos();
  const ImRect bounds(corner, {corner.x + width, corner.y + height});
  // The flag is true where the width was taken from the room and so says nothing about what the
  // content needs.
  gui.Flow().Measure(bounds, !fixedWidth && style.StretchWidth);
  return {gui, kind, gui.Flow().NextId(Base::Raw(kind)), bounds};
}

// Moves on past the slot. Returns whether it shows, or has to be attended to all the same.
bool Occupy(const Slot& slot, bool takesInput) {
  if (ImGui::GetCurrentWindow()->SkipItems) return false;
  // The layout moves on even if ItemAdd then finds the control clipped, so scrolling does not
  // shift the controls after it.
  ImGui::ItemSize(slot.Bounds);
  // Dear ImGui lets go of an active id that nothing claims during a frame, which would end a press
  // or a drag.
  if (takesInput) ImGui::KeepAliveID(slot.Id);
  // An id of 0 keeps the control out of keyboard navigation.
  return ImGui::ItemAdd(slot.Bounds, takesInput ? slot.Id : 0);
}

void Report(const Slot& slot, const GuiContent& content, bool isTextWhole, bool isEnabled = true) {
  if (!Gui::ControlDrawn().HasSubscribers()) return;
  const ImRect& clip = ImGui::GetCurrentWindowRead()->ClipRect;
  if (!clip.Overlaps(slot.Bounds)) return;
  ImRect shown = slot.Bounds;
  shown.ClipWithFull(clip);
  // Dear ImGui counts y from the top and the event from the bottom: on a screen 600 high, a part
  // from 100 to 130 is reported at 470. The text is only a view, so a subscriber that keeps it has
  // to copy it.
  Gui::ControlDrawn().Raise(
      {.Kind = slot.Kind,
       .Text = content.Text.empty() && content.Icon ? content.Icon->Name() : content.Text,
       .WindowId = slot.Context.Flow().WindowId(),
       .ScreenBounds = {shown.Min.x, Screen::Height() - shown.Max.y, shown.GetWidth(),
                        shown.GetHeight()},
       .IsWhole = isTextWhole && clip.Contains(slot.Bounds),
       .IsEnabled = isEnabled,
       .Tint = slot.Context.Tint()});
}

void Show(const Slot& slot, const GuiContent& content, const GuiStyle& style,
          bool isEnabled = true) {
  Report(slot, content, DrawFace(slot.Context, slot.Bounds, content, style), isEnabled);
}

GuiStyle Dimmed(GuiStyle style) {
  style.TextColor.A *= DisabledOpacity;
  return style;
}

// Returns whether it was pressed, and lights the background up as the user comes near to that.
bool TrackPress(const Slot& slot, Color& background) {
  bool isHovered = false;
  bool isHeld = false;
  const bool isPressed = ImGui::ButtonBehavior(slot.Bounds, slot.Id, &isHovered, &isHeld);
  if (isHovered) background = Highlighted(background, isHeld ? HeldHighlight : HoveredHighlight);
  // Dear ImGui has a separate navigation request for typing into a control. Here it counts as a
  // press too.
  return isPressed || GImGui->NavActivateInputId == slot.Id;
}

// Dear ImGui's own widgets take their identity, font and size from its stacks.
class NativeWidget {
 public:
  NativeWidget(const Slot& slot, std::string_view text) {
    ImFont& font = slot.Context.Font(GuiSkin::Field.FontSize, text);
    // The widget's id is derived from the slot's, so the same "##field" in two slots gives two
    // ids.
    ImGui::PushOverrideID(slot.Id);
    ImGui::PushFont(&font);
    // A native widget is as high as its font plus twice this padding. For a slot of 30 and a font
    // of 14 the padding is 8, which fills the slot exactly.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        {slot.Context.ToPixels(GuiSkin::Field.Padding.X),
                         std::max(slot.Bounds.GetHeight() - font.FontSize, 0.0f) / 2});
    ImGui::SetNextItemWidth(slot.Bounds.GetWidth());
  }

  ~NativeWidget() {
    // The next control of the row is not to be aligned with this one's text.
    ImGui::GetCurrentWindow()->DC.PrevLineTextBaseOffset = 0;
    ImGui::PopStyleVar();
    ImGui::PopFont();
    ImGui::PopID();
  }
};

// While a field is being edited, Dear ImGui shows a copy of the text and ignores the caller's.
void ReplaceEditedText(ImGuiID id, const std::string& text) {
  ImGuiInputTextState* state = ImGui::GetInputTextState(id);
  // Without an edit in progress, InputText reads the caller's text by itself.
  if (!state || ImGui::GetActiveID() != id) return;
  const bool wasAtEnd = state->GetCursorPos() == state->CurLenW;
  // No character has more wide units than UTF-8 bytes, so the byte count plus a terminator is
  // enough: "é" has two bytes and one unit.
  state->TextW.resize(std::max(state->TextW.Size, static_cast<int>(text.size()) + 1));
  state->CurLenW = ImTextStrFromUtf8(state->TextW.Data, state->TextW.Size, text.c_str(), nullptr);
  state->CurLenA = ImTextCountUtf8BytesFromStr(state->TextW.Data, nullptr);
  // A cursor at the end follows the end: when "ab" becomes "abcd" it goes from 2 to 4. Elsewhere
  // it stays, and the clamp below pulls it back if the text got shorter.
  if (wasAtEnd) state->Stb.cursor = state->CurLenW;
  state->CursorClamp();
}

// The field edits the string's own buffer, which it asks to resize as the text changes. Dear
// ImGui's own overload for std::string is compiled for one standard library only.
int OnFieldEdit(ImGuiInputTextCallbackData* edit) {
  if (edit->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto& text = *static_cast<std::string*>(edit->UserData);
    // Resizing may move the string's buffer, so the widget has to be given the new address.
    text.resize(edit->BufTextLen);
    edit->Buf = text.data();
  } else {
    // Called for its effect on the atlas: newly typed characters need their glyphs before the
    // field draws them.
    GuiContext::Current().Font(GuiSkin::Field.FontSize,
                               std::string_view(edit->Buf, edit->BufTextLen));
  }
  return 0;
}

}  // namespace

void Gui::SetScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0) {
    throw std::invalid_argument("The GUI's scale must be positive and finite.");
  }
  GuiContext::Current().SetScale(scale);
}

Color Gui::Tint() { return GuiContext::Current().Tint(); }

void Gui::SetTint(Color tint) { GuiContext::Current().SetTint(tint); }

void Gui::Space(float length) {
  GuiContext& gui = GuiContext::InWindow();
  gui.Flow().Advance();
  // The margin that follows is part of the gap.
  const ImVec2 gap = ImMax(gui.ToPixels(Vector2{length, length} - GuiSkin::Margin), ImVec2(0, 0));
  // At a scale of 1, a length of 10 with a margin of 4 leaves a dummy of 6, and a length of 3
  // leaves 0. It has no extent across the flow.
  ImGui::Dummy(gui.Flow().IsInRow() ? ImVec2(gap.x, 0) : ImVec2(0, gap.y));
}

void Gui::Label(std::string_view text, const GuiStyle& style, const GuiSize& size) {
  const Slot slot = Place(GuiControlKind::Label, {text}, style, size);
  if (Occupy(slot, false)) Show(slot, {text}, style);
}

void Gui::Box(const GuiContent& content, const GuiStyle& style, Color shade) {
  const Slot slot = Place(GuiControlKind::Box, content, style, {});
  GuiStyle look = Dimmed(style);
  const Color plain = style.Background;
  look.Background = {plain.R * shade.R, plain.G * shade.G, plain.B * shade.B, plain.A * shade.A};
  if (Occupy(slot, false)) Show(slot, content, look);
}

void Gui::BoxAt(Rect place, const GuiContent& content, const GuiStyle& style) {
  GuiContext& gui = GuiContext::InWindow();
  // Going round Place and Occupy leaves the cursor and the ids of the other controls untouched.
  // The id of 0 will do, as nothing here takes input.
  Show({gui, GuiControlKind::Box, 0, gui.ToScreen(place)}, content, style);
}

bool Gui::Button(const GuiContent& content, const GuiStyle& style, const GuiSize& size,
                 bool isEnabled) {
  const Slot slot = Place(GuiControlKind::Button, content, style, size);
  if (!Occupy(slot, isEnabled)) return false;
  GuiStyle look = isEnabled ? style : Dimmed(style);
  // The press is tracked before the face is drawn, so that the highlight shows in the same frame.
  // A disabled button skips this and cannot return true.
  const bool isPressed = isEnabled && TrackPress(slot, look.Background);
  Show(slot, content, look, isEnabled);
  ImGui::RenderNavHighlight(slot.Bounds, slot.Id, ImGuiNavHighlightFlags_TypeThin);
  return isPressed;
}

std::string Gui::TextField(std::string text, const GuiSize& size) {
  const Slot slot = Place(GuiControlKind::TextField, {}, GuiSkin::Field, size);
  // Occupy is not called, since InputText claims its own place at the cursor, which is the slot's
  // corner.
  const NativeWidget widget(slot, text);
  const Palette palette(slot.Context,
                        {{ImGuiCol_FrameBg, GuiSkin::Field.Background},
                         {ImGuiCol_Text, GuiSkin::Field.TextColor},
                         {ImGuiCol_TextSelectedBg, Highlighted({0, 0, 0, 1}, HeldHighlight)}});
  // This has to precede InputText and follow the widget, whose pushed id makes GetID yield the id
  // that InputText will use. As it runs in each frame, a caller that turns an edit down gets its
  // own text shown again.
  ReplaceEditedText(ImGui::GetID("##field"), text);
  ImGui::InputText("##field", text.data(), text.capacity() + 1,
                   ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_NoUndoRedo |
                       ImGuiInputTextFlags_CallbackEdit | ImGuiInputTextFlags_CallbackResize,
                   &OnFieldEdit, &text);
  // The text ends at its first null character, also if the caller passed more.
  text.resize(std::strlen(text.c_str()));
  Report(slot, {text}, true);
  return text;
}

bool Gui::Toggle(bool isOn, std::string_view caption, const GuiSize& size) {
  const Slot slot = Place(GuiControlKind::Toggle, {}, GuiSkin::Field, size);
  if (!Occupy(slot, true)) return isOn;
  GuiStyle boxStyle = GuiSkin::Field;
  // Flipped before the box is drawn, so the check mark already shows the new state.
  if (TrackPress(slot, boxStyle.Background)) isOn = !isOn;

  const float side = slot.Bounds.GetHeight();
  const ImRect box(slot.Bounds.Min, {slot.Bounds.Min.x + side, slot.Bounds.Max.y});
  DrawFace(slot.Context, box, {}, boxStyle);
  if (isOn) {
    // A side of 20 gives an inset of 4 and a mark of 12.
    const float inset = std::round(side * CheckMarkInset);
    ImGui::RenderCheckMark(ImGui::GetWindowDrawList(), {box.Min.x + inset, box.Min.y + inset},
                           slot.Context.Tinted(GuiSkin::Accent), side - 2 * inset);
  }
  const ImRect rest({box.Max.x, box.Min.y}, slot.Bounds.Max);
  Report(slot, {caption},
         DrawFace(slot.Context, rest, {caption}, {.Padding = GuiSkin::Field.Padding}));
  ImGui::RenderNavHighlight(box, slot.Id, ImGuiNavHighlightFlags_TypeThin);
  return isOn;
}

// NoRoundToFormat lets a dragged value keep its fraction in spite of the format.
double Gui::Slider(double value, double min, double max, const GuiSize& size) {
  const Slot slot = Place(GuiControlKind::Slider, {}, GuiSkin::Field, size);
  // The value's text is drawn transparent, so no glyphs are requested for it.
  const NativeWidget widget(slot, "");
  const Color track = GuiSkin::Field.Background;
  const Palette palette(slot.Context,
                        {{ImGuiCol_FrameBg, track},
                         {ImGuiCol_FrameBgHovered, Highlighted(track, HoveredHighlight)},
                         {ImGuiCol_FrameBgActive, Highlighted(track, HoveredHighlight)},
                         {ImGuiCol_SliderGrab, GuiSkin::Accent},
                         {ImGuiCol_SliderGrabActive, GuiSkin::Field.TextColor},
                         {ImGuiCol_Text, Transparent}});
  // The format is never seen. It makes an arrow key step by a whole number.
  ImGui::SliderScalar("##slider", ImGuiDataType_Double, &value, &min, &max, "%.0f",
                      ImGuiSliderFlags_NoInput | ImGuiSliderFlags_NoRoundToFormat);
  Report(slot, {}, true);
  return value;
}

// Works before a window is open. The result includes the padding and converts back to the same
// pixels: 61 pixels at a scale of 1.5 are 40.67 units, which ToPixels rounds to 61.
float Gui::WidthOf(std::string_view text, const GuiStyle& style) {
  GuiContext& gui = GuiContext::Current();
  return MeasureFace(gui, {text}, style, FLT_MAX).X / gui.Scale();
}

bool Gui::IsEditingText() { return GuiContext::IsEditingText(); }

Base::Event<const GuiControl&>& Gui::ControlDrawn() {
  static Base::Immortal<Base::Event<const GuiControl&>> event;
  return *event;
}

}  // namespace Engine
