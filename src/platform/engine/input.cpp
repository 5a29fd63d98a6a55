/*
 * Turns a queue of host events into a state that holds still for a whole frame. Queue only
 * appends; BeginFrame clears the marks of the last frame and applies events from the front until
 * one is refused, and the getters read the result. Because the refused event stays at the front,
 * everything behind it waits too and the order is kept. A press, a release and a move queued
 * together thus take three frames.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/immortal.h"

namespace Engine {
namespace {

struct Switch {
  // False when it has already changed in this frame.
  bool TrySet(bool isDown) {
    if (HasChanged) return false;
    // Setting the value it already has, as a repeated key press does, is accepted without counting
    // as a change.
    HasChanged = IsDown != isDown;
    IsDown = isDown;
    return true;
  }

  bool IsDown = false;
  bool HasChanged = false;
};

bool IsOver(const Touch& touch) {
  return touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
}

// Each TryApply returns false when its event has to wait for the next frame.
struct State {
  bool TryApply(const MouseMoveEvent& event) {
    // Holds the position where the button changed, so that a click is not seen at a later place.
    if (std::ranges::any_of(Buttons, &Switch::HasChanged)) return false;
    MousePosition = event.Position;
    return true;
  }

  bool TryApply(const MouseButtonEvent& event) {
    // The move is tried first and refuses when either button has changed, so a second button's
    // event also waits, and a refused event alters nothing.
    return TryApply(MouseMoveEvent{event.Position}) && Button(event.Button).TrySet(event.IsDown);
  }

  bool TryApply(const Touch& event) {
    const auto touch = std::ranges::find(Touches, event.FingerId, &Touch::FingerId);
    if (touch == Touches.end()) {
      // An event for an unknown finger that does not begin a touch is dropped. It still counts as
      // applied, or it would block the queue for good.
      if (event.Phase == TouchPhase::Began) Touches.push_back(event);
      return true;
    }
    // A beginning or an end must be seen for one frame before anything replaces it. Moves do
    // replace each other, so the last one of a frame wins.
    if (touch->Phase == TouchPhase::Began || IsOver(*touch)) return false;
    *touch = event;
    return true;
  }

  bool TryApply(const KeyEvent& event) { return Keys[event.Key].TrySet(event.IsDown); }
  bool TryApply(const ScrollEvent&) { return true; }
  bool TryApply(const TextEvent&) { return true; }

  Switch& Button(MouseButton button) { return Buttons.at(Base::Raw(button)); }

  Switch Key(KeyCode key) const {
    // Looks up without adding an entry, so asking about a key that was never pressed gives one
    // that is up and unchanged.
    const auto found = Keys.find(key);
    return found == Keys.end() ? Switch() : found->second;
  }

  std::deque<InputEvent> Waiting;
  std::vector<InputEvent> Taken;
  Vector2 MousePosition;
  std::array<Switch, 2> Buttons;
  std::map<KeyCode, Switch> Keys;
  std::vector<Touch> Touches;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

int screenWidth = 540;
int screenHeight = 960;

}  // namespace

void Input::Queue(InputEvent event) { TheState().Waiting.push_back(std::move(event)); }

void Input::BeginFrame() {
  State& state = TheState();
  state.Taken.clear();
  for (Switch& button : state.Buttons) button.HasChanged = false;
  for (auto& [code, key] : state.Keys) key.HasChanged = false;
  // Must precede the loop below, which would turn ended touches into stationary ones that never
  // leave the list.
  std::erase_if(state.Touches, IsOver);
  for (Touch& touch : state.Touches) touch.Phase = TouchPhase::Stationary;

  const auto tryApply = [&](const auto& event) { return state.TryApply(event); };
  while (!state.Waiting.empty() && std::visit(tryApply, state.Waiting.front())) {
    state.Taken.push_back(std::move(state.Waiting.front()));
    state.Waiting.pop_front();
  }
}

// The span is good only until the next BeginFrame, which clears the list.
std::span<const InputEvent> Input::Events() { return TheState().Taken; }

Vector2 Input::MousePosition() { return TheState().MousePosition; }

bool Input::GetMouseButton(MouseButton button) { return TheState().Button(button).IsDown; }

bool Input::GetMouseButtonDown(MouseButton button) {
  return TheState().Button(button).HasChanged && GetMouseButton(button);
}

bool Input::GetMouseButtonUp(MouseButton button) {
  return TheState().Button(button).HasChanged && !GetMouseButton(button);
}

std::span<const Touch> Input::Touches() { return TheState().Touches; }

Pointer Input::PrimaryPointer() {
  if (Touches().empty()) {
    constexpr auto Button = MouseButton::Primary;
    return {MousePosition(), GetMouseButton(Button), GetMouseButtonDown(Button),
            GetMouseButtonUp(Button)};
  }
  const Touch& first = Touches().front();
  // A cancelled touch is neither down nor released, so a press that it interrupts does not end as
  // a click.
  return {first.Position, !IsOver(first), first.Phase == TouchPhase::Began,
          first.Phase == TouchPhase::Ended};
}

bool Input::GetKey(KeyCode key) { return TheState().Key(key).IsDown; }

bool Input::GetKeyDown(KeyCode key) { return TheState().Key(key).HasChanged && GetKey(key); }

int Screen::Width() { return screenWidth; }

int Screen::Height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
  // Clamped, so that neither side is ever below 1 pixel.
  screenWidth = std::max(width, 1);
  screenHeight = std::max(height, 1);
}

}  // namespace Engine
