#include "support/gui_user.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/base/strings.h"
#include "platform/engine/frame_loop.h"

namespace Testing {

using namespace Engine;

GuiUser::GuiUser(TestApp& app)
    : _app(app),
      _frameBegun(FrameLoop::BeforeUpdate().Subscribe([this] { _controls.clear(); })),
      _controlDrawn(Gui::ControlDrawn().Subscribe([this](const GuiControl& control) {
        _controls.push_back({control.Kind, std::string(control.Text), control.WindowId,
                             control.ScreenBounds, control.IsWhole, control.IsEnabled,
                             control.Tint});
      })) {}

const std::vector<GuiUser::Control>& GuiUser::Look() {
  // One frame shows a change, and the next has measured it.
  _app.Step(2);
  return _controls;
}

std::vector<std::string> GuiUser::Texts(int windowId) {
  std::vector<std::string> texts;
  for (const Control& control : Look()) {
    if (windowId == AnyWindow || control.WindowId == windowId) texts.push_back(control.Text);
  }
  return texts;
}

bool GuiUser::Sees(std::string_view text, int windowId) {
  return std::ranges::count(Texts(windowId), text) > 0;
}

GuiUser::Control GuiUser::Find(std::string_view text, int windowId, int skip) {
  for (const Control& control : Look()) {
    const bool isInWindow = windowId == AnyWindow || control.WindowId == windowId;
    if (isInWindow && control.Text == text && skip-- == 0) return control;
  }
  throw std::runtime_error("\"" + std::string(text) + "\" is not among " +
                           Base::Join(Texts(windowId), " | "));
}

GuiUser::Control GuiUser::Find(GuiControlKind kind) {
  const auto found = std::ranges::find(Look(), kind, &Control::Kind);
  if (found == _controls.end()) throw std::runtime_error("No control is of that kind.");
  return *found;
}

void GuiUser::Click(std::string_view text, int windowId, int skip) {
  ClickAt(Find(text, windowId, skip).Bounds.Center());
}

void GuiUser::ClickAt(Vector2 position) {
  _app.Click(position);
  Look();
}

void GuiUser::Tap(std::string_view text, int windowId) {
  const Vector2 position = Find(text, windowId).Bounds.Center();
  Swipe(position, position);
}

void GuiUser::Press(Vector2 position) {
  Send(MouseButtonEvent{MouseButton::Primary, true, position});
}

void GuiUser::MoveTo(Vector2 position) { Send(MouseMoveEvent{position}); }

void GuiUser::Release() {
  Send(MouseButtonEvent{MouseButton::Primary, false, Input::MousePosition()});
}

void GuiUser::Drag(Vector2 from, Vector2 to) {
  Press(from);
  MoveTo(to);
  Release();
}

void GuiUser::Finger(TouchPhase phase, Vector2 position, int fingerId) {
  Send(Touch{fingerId, position, phase});
}

void GuiUser::Swipe(Vector2 from, Vector2 to) {
  Finger(TouchPhase::Began, from);
  Finger(TouchPhase::Moved, to);
  Finger(TouchPhase::Ended, to);
}

void GuiUser::Key(KeyCode key) {
  Send(KeyEvent{key, true});
  Send(KeyEvent{key, false});
}

void GuiUser::Shortcut(char letter) {
  Send(KeyEvent{KeyCode::Control, true});
  Key(KeyCode{letter});
  Send(KeyEvent{KeyCode::Control, false});
}

void GuiUser::Type(std::string text) { Send(TextEvent{std::move(text)}); }

void GuiUser::Fill(std::string text) {
  ClickAt(Find(GuiControlKind::TextField).Bounds.Center());
  Shortcut('a');
  text.empty() ? Key(KeyCode::Backspace) : Type(std::move(text));
}

void GuiUser::Send(InputEvent event) {
  Input::Queue(std::move(event));
  Look();
}

}  // namespace Testing
