/*
 * Plays the user by polling after each frame: when a dialog is open, it prints the message and
 * queues a mouse click at the centre of the button, while status lines print themselves through a
 * subscription to the text.
 */
#include "headless_user.h"

#include <iostream>
#include <utility>

#include "platform/engine/input.h"

namespace {

// The press and the release take a frame each.
constexpr int FramesPerClick = 2;

void Print(const std::string& line) { std::cout << line << std::endl; }

}  // namespace

HeadlessUser::HeadlessUser(LoadingScreen screen, int retries)
    : _screen(std::move(screen)),
      _retriesLeft(retries),
      _statusChanged(_screen.TxtDownloadingAssets->TextChanged().Subscribe(Print)) {}

bool HeadlessUser::Look() {
  // After a click the count is 2, so the next call returns here and the one after it looks again.
  // Without the wait, the dialog just clicked would be printed and counted twice.
  if (_framesUntilClicked > 0 && --_framesUntilClicked > 0) return true;
  if (!_screen.DialogRoot->ActiveInHierarchy()) return true;

  Print(_screen.DialogMessage->Text());
  // With 2 retries, two dialogs are clicked and the third returns false, its text already printed.
  if (_retriesLeft-- == 0) return false;

  const auto button = _screen.DialogConfirm->Node().GetComponent<Engine::Graphic>();
  for (const bool isDown : {true, false}) {
    Engine::Input::Queue(Engine::MouseButtonEvent{Engine::MouseButton::Primary, isDown,
                                                  button->ScreenBounds().Center()});
  }
  _framesUntilClicked = FramesPerClick;
  return true;
}
