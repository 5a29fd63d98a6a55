#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input.h"
#include "platform/gui/gui.h"
#include "support/test_app.h"

namespace Testing {

// Reads the immediate-mode GUI and works it with mouse, fingers and keys, as a person would. Each
// gesture runs the frames that it takes, and then those that show its result.
class GuiUser {
 public:
  static constexpr int AnyWindow = 0;

  struct Control {
    Engine::GuiControlKind Kind;
    std::string Text;
    int WindowId;
    Engine::Rect Bounds;
    bool IsWhole;
    bool IsEnabled;
    Engine::Color Tint;
  };

  explicit GuiUser(TestApp& app);

  // What shows once the GUI has come to rest, in the order of drawing.
  const std::vector<Control>& Look();
  std::vector<std::string> Texts(int windowId = AnyWindow);
  bool Sees(std::string_view text, int windowId = AnyWindow);

  // Each throws when there is no such control. `skip` passes over that many of them.
  Control Find(std::string_view text, int windowId = AnyWindow, int skip = 0);
  Control Find(Engine::GuiControlKind kind);

  void Click(std::string_view text, int windowId = AnyWindow, int skip = 0);
  void ClickAt(Engine::Vector2 position);
  void Tap(std::string_view text, int windowId = AnyWindow);

  // The primary mouse button.
  void Press(Engine::Vector2 position);
  void MoveTo(Engine::Vector2 position);
  void Release();
  void Drag(Engine::Vector2 from, Engine::Vector2 to);

  void Finger(Engine::TouchPhase phase, Engine::Vector2 position, int fingerId = 0);
  void Swipe(Engine::Vector2 from, Engine::Vector2 to);

  void Key(Engine::KeyCode key);
  void Shortcut(char letter);
  void Type(std::string text);

  // Replaces the contents of the first text field.
  void Fill(std::string text);

 private:
  void Send(Engine::InputEvent event);

  TestApp& _app;
  std::vector<Control> _controls;
  Base::ScopedSubscription _frameBegun;
  Base::ScopedSubscription _controlDrawn;
};

}  // namespace Testing
