/*
 * Ties Dear ImGui's begin and end calls to the lifetimes of scope objects, and keeps GuiFlow's
 * stack of groups in step with them. Scopes therefore have to close in the reverse of the order in
 * which they opened. Sizes that are known only after the contents are drawn go into the ImGui
 * window's storage when a scope ends, and shape the same scope in the next frame. GuiList applies
 * that idea to single items: it records what a drawn item did to the cursor and repeats it for
 * items out of sight.
 */
#include "platform/gui/gui_scopes.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/errors.h"
#include "platform/gui/gui_context.h"

namespace Engine {
namespace {

constexpr Color BorderColor = {0.30f, 0.36f, 0.47f, 1};
constexpr Color ScrollGrabColor = {0.36f, 0.43f, 0.56f, 1};
constexpr float ScrollBarWidth = 10;
constexpr float MinScrollGrabLength = 12;
// How far a press has to travel before it scrolls and no longer presses.
constexpr float ScrollDragThreshold = 6;

// The kinds of identity, apart from those of the controls.
constexpr int RegionKind = -1;
constexpr int ScrollViewKind = -2;

// What a window keeps from one frame to the next: each is a vector, under two keys.
enum class Kept : ImGuiID { NeededSize = 1, DragOrigin = 3 };

// Gives zero for a window that does not exist yet and for a value that was never kept. Y lies
// under the key after X, so the values of Kept have to be at least two apart.
Vector2 Recall(const ImGuiWindow* window, Kept what) {
  if (!window) return {};
  const auto key = static_cast<ImGuiID>(what);
  return {window->StateStorage.GetFloat(key), window->StateStorage.GetFloat(key + 1)};
}

// Writes to the current ImGui window, so it has to run between that window's Begin and End.
void Keep(Kept what, Vector2 value) {
  const auto key = static_cast<ImGuiID>(what);
  ImGui::GetStateStorage()->SetFloat(key, value.X);
  ImGui::GetStateStorage()->SetFloat(key + 1, value.Y);
}

// Has to run before ImGui::Begin, which copies the padding into the window.
void ApplyScale(GuiContext& gui, const GuiStyle& windowStyle) {
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowPadding = gui.ToPixels(windowStyle.Padding + GuiSkin::Margin);
  style.ItemSpacing = gui.ToPixels(GuiSkin::Margin);
  style.FrameRounding = style.GrabRounding = style.ScrollbarRounding = gui.Rounding();
  style.GrabMinSize = gui.ToPixels(MinScrollGrabLength);
}

void DrawWindowBackground(GuiContext& gui, Color color) {
  const ImRect outer = ImGui::GetCurrentWindowRead()->Rect();
  ImRect inner = outer;
  // One pixel less on each side, so that the border colour beneath shows as a thin frame.
  inner.Expand(-1);
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.AddRectFilled(outer.Min, outer.Max, gui.Tinted(BorderColor), gui.Rounding());
  list.AddRectFilled(inner.Min, inner.Max, gui.Tinted(color), gui.Rounding());
}

void BeginGroup(GuiFlow::Group kind) {
  GuiFlow& flow = GuiContext::InWindow().Flow();
  // Comes before the push, because the group is placed as a member of its parent. Afterwards
  // Advance would read the new group's own kind.
  flow.Advance();
  flow.Push(kind);
  ImGui::BeginGroup();
}

void EndGroup() {
  ImGui::EndGroup();
  GuiContext::Current().Flow().Pop();
}

// Takes a press over from whatever it began on in the view, once it has moved up or down.
void ScrollByDrag(ImGuiWindow& view, ImGuiID id, float threshold) {
  if (ImGui::IsMouseReleased(0) && ImGui::GetActiveID() == id) ImGui::ClearActiveID();
  // Goes on only for a press that is held by something in this view, and only if there is anything
  // to scroll.
  if (!ImGui::IsMouseDown(0) || GImGui->ActiveIdWindow != &view || view.ScrollMax.y <= 0) return;
  float distance = ImGui::GetIO().MouseDelta.y;
  if (ImGui::GetActiveID() != id) {
    const ImVec2 travel = ImGui::GetMouseDragDelta(0, 0);
    // With a threshold of 6, a travel of 8 down and 3 across scrolls, while 8 down and 9 across
    // leaves the press where it was.
    if (std::abs(travel.y) <= std::max(threshold, std::abs(travel.x))) return;
    ImGui::SetActiveID(id, &view);
    // The first step covers the whole travel so far, not just this frame's, so that the contents
    // catch up with the pointer.
    distance = travel.y;
  }
  // Dear ImGui drops an active identity that nothing claims during a frame.
  ImGui::KeepAliveID(id);
  ImGui::SetScrollY(&view, view.Scroll.y - distance);
}

void DrawScrollBar(GuiContext& gui, ImGuiWindow& view, ImGuiID id, Rect bar) {
  ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, gui.Tinted(GuiSkin::Field.Background));
  ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, gui.Tinted(ScrollGrabColor));
  ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered, gui.Tinted(GuiSkin::Accent));
  ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabActive, gui.Tinted(GuiSkin::Accent));
  auto offset = static_cast<ImS64>(view.Scroll.y);
  ImGui::KeepAliveID(id);
  // The length of the contents is what shows plus what can be scrolled: a view of 200 with a
  // ScrollMax of 300 has 500. The offset is written back only while the bar is held, as it has
  // lost its fraction.
  if (ImGui::ScrollbarEx({bar.X, bar.Y, bar.X + bar.Width, bar.Y + bar.Height}, id, ImGuiAxis_Y,
                         &offset, static_cast<ImS64>(view.Size.y),
                         static_cast<ImS64>(view.Size.y + view.ScrollMax.y), 0)) {
    ImGui::SetScrollY(&view, static_cast<float>(offset));
  }
  ImGui::PopStyleColor(4);
}

}  // namespace

Vector2 GuiSizeLimits::Clamp(Vector2 size) const {
  // The maximum is applied last, so it wins: with Min 200 and Max 150, a size of 100 becomes 200
  // and then 150. std::clamp would be undefined for such limits.
  return {std::fmin(std::fmax(size.X, Min.X), Max.X), std::fmin(std::fmax(size.Y, Min.Y), Max.Y)};
}

GuiWindow::GuiWindow(int id, Rect bounds, const GuiStyle& style, const GuiSizeLimits& limits) {
  GuiContext& gui = GuiContext::Current();
  // Checked before anything is begun, since the destructor does not run for a constructor that
  // throws.
  if (gui.Flow().IsInWindow()) throw Base::InvalidOperationError("GUI windows do not nest.");

  const std::string name = std::to_string(id);
  // The ImGui window is found again by its id written as text. In the first frame there is none,
  // and `bounds` alone sets the size, within the limits.
  const Vector2 needed = Recall(ImGui::FindWindowByName(name.c_str()), Kept::NeededSize);
  const Vector2 size =
      limits.Clamp({std::max(bounds.Width, needed.X), std::max(bounds.Height, needed.Y)});
  _bounds = {bounds.X, bounds.Y, size.X, size.Y};

  ApplyScale(gui, style);
  ImGui::SetNextWindowPos(gui.ToPixels(bounds.Position()));
  ImGui::SetNextWindowSize(ImMax(gui.ToPixels(size), ImVec2(1, 1)));
  // The window itself stays unscrolled; scrolling is left to a GuiScrollView inside it.
  ImGui::SetNextWindowScroll({0, 0});
  ImGui::Begin(name.c_str(), nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNavFocus);
  const ImRect visible = ImGui::GetCurrentWindowRead()->OuterRectClipped;
  // Replaces the narrower clip that Begin has set, so that the border can be painted out to the
  // window's edge. The destructor pops it before End.
  ImGui::PushClipRect(visible.Min, visible.Max, false);
  DrawWindowBackground(gui, style.Background);
  gui.Flow().BeginWindow(id);
}

GuiWindow::~GuiWindow() {
  GuiContext& gui = GuiContext::Current();
  // Kept in GUI units, so that it still fits after a change of scale: 300 pixels at a scale of 2
  // are kept as 150. It comes before End, while this window's storage is current.
  Keep(Kept::NeededSize, gui.Flow().EndWindow() * (1 / gui.Scale()));
  ImGui::PopClipRect();
  ImGui::End();
}

void GuiWindow::Focus() { ImGui::SetWindowFocus(); }

bool GuiWindow::IsHeld(Rect region) {
  GuiContext& gui = GuiContext::Current();
  // The identity depends on how many controls came before, so a held press lasts only while the
  // region keeps its place in that order.
  const ImGuiID id = gui.Flow().NextId(RegionKind);
  const ImRect bounds = gui.ToScreen(region);
  bool isHeld = false;
  ImGui::KeepAliveID(id);
  ImGui::ItemAdd(bounds, id, nullptr, ImGuiItemFlags_NoNav);
  ImGui::ButtonBehavior(bounds, id, nullptr, &isHeld, ImGuiButtonFlags_NoNavFocus);
  return isHeld;
}

void GuiWindow::DragBy(Rect region) {
  if (!IsHeld(region)) return;
  // Stores the origin once, in the frame of the click.
  if (ImGui::IsMouseClicked(0)) Keep(Kept::DragOrigin, _bounds.Position());

  // The mouse can leave the screen, and the region would then be out of reach.
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 pointer = ImClamp(io.MousePos, {0, 0}, io.DisplaySize);
  const float scale = GuiContext::Current().Scale();
  const Vector2 origin = Recall(ImGui::GetCurrentWindowRead(), Kept::DragOrigin);
  // Taken from the origin and the whole travel, so that errors do not add up over frames. From
  // 100, a press at 400 now at 460 with a scale of 2 gives 130. Only `_bounds` changes here: the
  // window shows there once a GuiWindow is made with that position.
  _bounds.X = origin.X + (pointer.x - io.MouseClickedPos[0].x) / scale;
  _bounds.Y = origin.Y + (pointer.y - io.MouseClickedPos[0].y) / scale;
}

GuiRow::GuiRow() { BeginGroup(GuiFlow::Group::Row); }

GuiRow::~GuiRow() { EndGroup(); }

GuiColumn::GuiColumn() { BeginGroup(GuiFlow::Group::Column); }

GuiColumn::~GuiColumn() { EndGroup(); }

GuiScrollView::GuiScrollView(float cornerSize) {
  GuiContext& gui = GuiContext::InWindow();
  _id = gui.Flow().NextId(ScrollViewKind);
  Vector2 size = gui.Flow().Advance();
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const ImVec2 padding = ImGui::GetStyle().WindowPadding;
  const float corner = gui.ToPixels(cornerSize);
  // The room already ends one padding short of the window's edge, so only the rest of the corner
  // is taken off: a room of 300, a corner of 20 and a padding of 8 leave 288.
  const float heightAboveCorner = size.Y - std::max(corner - padding.y, 0.0f);

  // Contents that end above the corner get the full width. Longer ones get the full height, beside
  // a gutter that holds the bar and the corner.
  if (ImGui::GetStateStorage()->GetFloat(_id) <= heightAboveCorner) {
    size.Y = heightAboveCorner;
  } else {
    const float barWidth = gui.ToPixels(ScrollBarWidth);
    // Wide enough for the corner as well as for the bar with a gap. With a bar of 10, a padding of
    // 8 and a corner of 20, that is the larger of 12 and 18.
    const float gutter = std::max(corner - padding.x, barWidth + padding.x);
    _bar = {start.x + size.X - barWidth, start.y, barWidth, heightAboveCorner};
    size.X -= gutter;
  }
  ImGui::BeginChild(
      _id, {std::max(size.X, 1.0f), std::max(size.Y, 1.0f)}, false,
      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NavFlattened);
  gui.Flow().Push(GuiFlow::Group::Scrolled);
}

GuiScrollView::~GuiScrollView() {
  GuiContext& gui = GuiContext::Current();
  ImGuiWindow& view = *ImGui::GetCurrentWindowRead();
  const float contentHeight = view.DC.CursorMaxPos.y - view.DC.CursorStartPos.y;
  // Runs after the contents, when a control in the view may already have taken this frame's press.
  ScrollByDrag(view, view.GetID("drag"), gui.ToPixels(ScrollDragThreshold));
  gui.Flow().Pop();
  ImGui::EndChild();

  // After EndChild the outer window is current again, and the constructor looks for the height in
  // its storage.
  ImGui::GetStateStorage()->SetFloat(_id, contentHeight);
  if (view.ScrollMax.y > 0) DrawScrollBar(gui, view, view.GetID("bar"), _bar);
}

GuiList::GuiList() {
  GuiContext::InWindow();
  const ImGuiContext& context = *ImGui::GetCurrentContext();
  const ImGuiWindow& window = *ImGui::GetCurrentWindowRead();
  _room = ImGui::GetContentRegionAvail().x;
  _top = window.ClipRect.Min.y;
  _bottom = window.ClipRect.Max.y;
  _drawsAll = context.NavMoveScoringItems;
}

// An item that failed is measured as far as it got.
GuiList::~GuiList() { EndItem(); }

float GuiList::CursorTop() const { return ImGui::GetCurrentWindowRead()->DC.CursorPos.y; }

void GuiList::PassOver(const Passed& passed) {
  ImGuiWindow& window = *ImGui::GetCurrentWindow();
  const ImVec2 start = window.DC.CursorPos;
  const GuiListItemExtent& last = *passed.Last;
  // The last of them leaves the cursor's line as it left it.
  const Vector2 lastStart = passed.Move - last.Advance;
  window.DC.CursorMaxPos.x = std::max(window.DC.CursorMaxPos.x, start.x + passed.Reach.X);
  window.DC.CursorMaxPos.y = std::max(window.DC.CursorMaxPos.y, start.y + passed.Reach.Y);
  window.DC.CursorPos = {start.x + passed.Move.X, start.y + passed.Move.Y};
  window.DC.CursorPosPrevLine = {start.x + lastStart.X + last.LastLineEnd.X,
                                 start.y + lastStart.Y + last.LastLineEnd.Y};
  // SameLine continues from the previous line's end and size, so both have to be as the last item
  // left them.
  window.DC.PrevLineSize = {last.LastLine.X, last.LastLine.Y};
  window.DC.CurrLineSize = {0, 0};
  // Later controls keep their identities whether or not these items are drawn.
  GuiContext::Current().Flow().SkipControls(passed.Controls);
}

void GuiList::BeginItem(GuiListItemExtent& extent) {
  const ImGuiContext& context = *ImGui::GetCurrentContext();
  ImGuiWindow& window = *ImGui::GetCurrentWindow();
  _item = &extent;
  _start = {window.DC.CursorPos.x, window.DC.CursorPos.y};
  _reachBefore = {window.DC.CursorMaxPos.x, window.DC.CursorMaxPos.y};
  _controlsBefore = GuiContext::Current().Flow().ControlCount();
  // Noted so that EndItem can tell focus or a press found within this item from one that an
  // earlier control accounted for.
  _wasFocusSeen = context.NavIdIsAlive;
  _pressSeen = context.ActiveIdIsAlive;
  // So that what the item's own controls reach can be read at its end.
  window.DC.CursorMaxPos = window.DC.CursorPos;
}

void GuiList::EndItem() {
  // DrawEach has already ended an item that drew without error, so the destructor's call then does
  // nothing.
  if (!_item) return;
  GuiListItemExtent& extent = *std::exchange(_item, nullptr);
  const ImGuiContext& context = *ImGui::GetCurrentContext();
  ImGuiWindow& window = *ImGui::GetCurrentWindow();
  const ImVec2 reach = window.DC.CursorMaxPos;
  extent.Room = _room;
  extent.Reach = {reach.x - _start.X, reach.y - _start.Y};
  extent.Advance = {window.DC.CursorPos.x - _start.X, window.DC.CursorPos.y - _start.Y};
  extent.LastLineEnd = {window.DC.CursorPosPrevLine.x - _start.X,
                        window.DC.CursorPosPrevLine.y - _start.Y};
  extent.LastLine = {window.DC.PrevLineSize.x, window.DC.PrevLineSize.y};
  extent.Controls = GuiContext::Current().Flow().ControlCount() - _controlsBefore;
  // An active identity of 0 before the item and 42 after it means that the press is the item's
  // own; 42 at both ends means that it belongs to something earlier.
  extent.HeldFocus = (!_wasFocusSeen && context.NavIdIsAlive) ||
                     (context.ActiveIdIsAlive != 0 && context.ActiveIdIsAlive != _pressSeen);
  // Brings back the reach from before the item, which BeginItem had set aside, and widens it by
  // the item's own.
  window.DC.CursorMaxPos = {std::max(reach.x, _reachBefore.X), std::max(reach.y, _reachBefore.Y)};
}

}  // namespace Engine
