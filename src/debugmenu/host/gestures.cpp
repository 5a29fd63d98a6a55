#include "debugmenu/host/gestures.h"

#include <algorithm>
#include <cmath>

#include "debugmenu/host/debug_menu_system.h"
#include "platform/engine/input.h"

namespace Vell::Debugging::Menu {

using Engine::Input;
using Engine::TouchPhase;

DebugSwipeTracker::DebugSwipeTracker()
    : _swipeWidthPercentageThreshold(DebugMenuSystem::Config().SwipeThreshold) {}

bool DebugSwipeTracker::TrackSwipeForMouse() {
  constexpr auto Button = Engine::MouseButton::Primary;
  if (Input::GetMouseButtonDown(Button)) _firstTouchPosition = Input::MousePosition();
  return Input::GetMouseButtonUp(Button) && IsDebugSwipe(Input::MousePosition());
}

bool DebugSwipeTracker::TrackSwipeForTouch() {
  if (Input::Touches().empty()) return false;
  const Engine::Touch& touch = Input::Touches().front();
  if (touch.Phase == TouchPhase::Began) _firstTouchPosition = touch.Position;
  if (touch.Phase == TouchPhase::Canceled) _firstTouchPosition.reset();
  return touch.Phase == TouchPhase::Ended && IsDebugSwipe(touch.Position);
}

bool DebugSwipeTracker::IsDebugSwipe(Engine::Vector2 end) const {
  if (!_firstTouchPosition) return false;
  const float width = Engine::Screen::Width();
  const float height = Engine::Screen::Height();
  const Engine::Vector2 travel = end - *_firstTouchPosition;
  return _firstTouchPosition->Y / height > 1 - FirstTouchPercentageFromTopOfScreen &&
         std::abs(travel.X) / width > _swipeWidthPercentageThreshold &&
         std::abs(travel.Y) / height < SwipeHeightPercentageThreshold;
}

bool MultiTouchDebugTracker::TrackMultiTouch() {
  return DebugMenuSystem::Config().SupportMultitouch &&
         std::ranges::count(Input::Touches(), TouchPhase::Ended, &Engine::Touch::Phase) > 2;
}

}  // namespace Vell::Debugging::Menu
