#pragma once

#include <span>
#include <string>
#include <variant>

#include "platform/engine/geometry.h"

// Positions are in screen pixels, from the bottom-left corner, with y growing upwards.
namespace Engine {

enum class MouseButton { Primary, Secondary };

// A key that types a character has that character's code, in lower case: KeyCode{'z'}.
enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Q = 113,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  Home,
  End,
  Shift,
  Control,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int FingerId = 0;
  Vector2 Position;
  TouchPhase Phase = TouchPhase::Began;
};

struct MouseMoveEvent {
  Vector2 Position;
};

struct MouseButtonEvent {
  MouseButton Button = MouseButton::Primary;
  bool IsDown = false;
  Vector2 Position;
};

struct ScrollEvent {
  Vector2 Delta;
};

struct KeyEvent {
  KeyCode Key = KeyCode::None;
  bool IsDown = false;
};

struct TextEvent {
  std::string Text;
};

using InputEvent =
    std::variant<MouseMoveEvent, MouseButtonEvent, ScrollEvent, Touch, KeyEvent, TextEvent>;

// What a user interface is pointed at with: the first finger when there is one, else the mouse.
struct Pointer {
  Vector2 Position;
  bool IsDown = false;
  bool WentDown = false;
  bool WentUp = false;  // Not set when a touch is cancelled.
};

// The state of the mouse, the fingers and the keys in the current frame. Main thread only.
class Input {
 public:
  // For the host. A press and its release never fall into one frame, however quick they are: what
  // follows a change of a button, finger or key waits for the next frame.
  static void Queue(InputEvent event);

  // For the frame loop: takes the waiting events.
  static void BeginFrame();

  // The events that this frame took, in order.
  static std::span<const InputEvent> Events();

  static Vector2 MousePosition();
  static bool GetMouseButton(MouseButton button);
  static bool GetMouseButtonDown(MouseButton button);
  static bool GetMouseButtonUp(MouseButton button);

  // In the order in which they began. A touch is still listed in the frame in which it ends.
  static std::span<const Touch> Touches();

  static Pointer PrimaryPointer();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
};

class Screen {
 public:
  // In pixels.
  static int Width();
  static int Height();

  // For the host.
  static void SetSize(int width, int height);
};

}  // namespace Engine
