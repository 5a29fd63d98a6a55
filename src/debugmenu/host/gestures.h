#pragma once

#include <optional>

#include "platform/engine/geometry.h"

// Each test is to be made once in every frame, and is true in the frame that ends its gesture.
namespace Vell::Debugging::Menu {

// A swipe to the left or right that begins in the top tenth of the screen.
class DebugSwipeTracker {
 public:
  // Takes the configuration's threshold as it is now.
  DebugSwipeTracker();

  bool TrackSwipe() { return TrackSwipeForMouse() || TrackSwipeForTouch(); }
  bool TrackSwipeForMouse();

  // Only the first finger counts.
  bool TrackSwipeForTouch();

 private:
  static constexpr float FirstTouchPercentageFromTopOfScreen = 0.1f;
  static constexpr float SwipeHeightPercentageThreshold = 0.2f;

  bool IsDebugSwipe(Engine::Vector2 end) const;

  std::optional<Engine::Vector2> _firstTouchPosition;
  float _swipeWidthPercentageThreshold;
};

// Three or more fingers that are lifted together, if the configuration allows it.
class MultiTouchDebugTracker {
 public:
  static bool TrackMultiTouch();
};

}  // namespace Vell::Debugging::Menu
