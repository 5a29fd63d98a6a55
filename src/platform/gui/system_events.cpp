/*
 * Empties SDL's event queue and turns what it finds into Input entries or Application calls.
 * PassOnSystemEvents polls, PassOn picks a handler by event type, and the small Queue functions
 * translate the payload; an event type without a case is dropped. Positions pass through
 * FromWindow, which depends on the size that Screen holds at that moment.
 */
#include "platform/gui/system_events.h"

#include <SDL.h>

#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/input.h"

namespace Engine {
namespace {

// SDL counts y down from the top edge, the input events count it up from the bottom. On a screen
// 960 high, a window y of 100 becomes 860.
Vector2 FromWindow(float x, float y) { return {x, Screen::Height() - y}; }

KeyCode ToKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    // The left and right variants fold into one code, so listeners cannot tell which of the two
    // was pressed.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return KeyCode::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return KeyCode::Control;
    default:
      // SDL gives character keys their ASCII value, so 'a' passes through as 97. Keys without a
      // character lie far above 128 and need a case of their own, or they end up as None.
      return key < 128 ? KeyCode{key} : KeyCode::None;
  }
}

void QueueButton(const SDL_MouseButtonEvent& event) {
  // The middle and extra buttons have no counterpart here and are dropped.
  if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
  const auto button =
      event.button == SDL_BUTTON_LEFT ? MouseButton::Primary : MouseButton::Secondary;
  Input::Queue(
      MouseButtonEvent{button, event.type == SDL_MOUSEBUTTONDOWN, FromWindow(event.x, event.y)});
}

void QueueTouch(const SDL_TouchFingerEvent& event, TouchPhase phase) {
  // SDL reports a finger as a fraction of the window, so it is scaled to pixels before the flip:
  // 0.25 down a height of 960 is 240 from the top, hence 720.
  const Vector2 position = FromWindow(event.x * Screen::Width(), event.y * Screen::Height());
  Input::Queue(Touch{static_cast<int>(event.fingerId), position, phase});
}

void QueueKey(const SDL_KeyboardEvent& event) {
  const KeyCode key = ToKeyCode(event.keysym.sym);
  // A held key makes SDL repeat SDL_KEYDOWN. Skipping the repeats leaves one press for each
  // release; repeated characters still arrive as text input.
  if (key != KeyCode::None && !event.repeat) Input::Queue(KeyEvent{key, event.type == SDL_KEYDOWN});
}

void PassOn(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return Input::Queue(MouseMoveEvent{FromWindow(event.motion.x, event.motion.y)});
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return QueueButton(event.button);
    case SDL_MOUSEWHEEL:
      return Input::Queue(ScrollEvent{{event.wheel.preciseX, event.wheel.preciseY}});
    case SDL_FINGERDOWN:
      return QueueTouch(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION:
      return QueueTouch(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP:
      return QueueTouch(event.tfinger, TouchPhase::Ended);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return QueueKey(event.key);
    case SDL_TEXTINPUT:
      return Input::Queue(TextEvent{event.text.text});
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::SetPaused(true);
      if (event.window.event == SDL_WINDOWEVENT_RESTORED) Application::SetPaused(false);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      return Application::SetPaused(true);
    case SDL_APP_DIDENTERFOREGROUND:
      return Application::SetPaused(false);
    case SDL_APP_LOWMEMORY:
      return Application::LowMemory().Raise();
    case SDL_QUIT:
      return Application::Quit();
  }
}

}  // namespace

void PassOnSystemEvents() {
  // SDL_PollEvent returns 0 once the queue is empty, which ends the loop. ReportingErrors wraps
  // each event by itself, not the loop as a whole.
  for (SDL_Event event; SDL_PollEvent(&event);) ReportingErrors([&] { PassOn(event); });
}

}  // namespace Engine
