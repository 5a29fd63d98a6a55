#pragma once

#include "boot/loading_screen.h"
#include "platform/base/event.h"

// Stands in for the person in front of the loading screen: prints each new status line and each
// dialog's text, and clicks the dialog's button as often as it is allowed to.
class HeadlessUser {
 public:
  HeadlessUser(LoadingScreen screen, int retries);

  // Call it after every frame. Returns false on a dialog that it may not press.
  bool Look();

 private:
  LoadingScreen _screen;
  int _retriesLeft;
  int _framesUntilClicked = 0;
  Base::ScopedSubscription _statusChanged;
};
