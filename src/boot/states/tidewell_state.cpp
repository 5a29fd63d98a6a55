/*
 * Ties a state's routine and retry button to one stay in the state. Both watch _visit through weak
 * pointers, which expire when OnExit replaces it. Weights and progress are summed over the tree of
 * children.
 */
#include "boot/states/tidewell_state.h"

#include <utility>

float TidewellState::GetWeight() const { return Sum(&TidewellState::Weighting); }

float TidewellState::GetProgress() const { return Sum(&TidewellState::Progress); }

void TidewellState::Run(Engine::Routine routine) {
  // The old routine must stop first, since starting the new one already runs part of it.
  _routine.Stop();
  const std::weak_ptr visit = _visit;
  Engine::RoutineHandle started = _context.CustomStartCoroutine(std::move(routine));
  // Its first stretch has already run, and the state may have been left during it.
  if (visit.expired()) return started.Stop();
  _routine = started;
}

void TidewellState::OfferRetry(std::string_view message, std::function<void()> retry) {
  _context.DisplayConfirmDialog(message, [visit = std::weak_ptr(_visit), retry = std::move(retry)] {
    if (!visit.expired()) retry();
  });
}

void TidewellState::Complete() {
  // Set before the notification, which may already move the boot to the next state.
  _progress = Weighting();
  NotifySelfComplete();
}

void TidewellState::OnExit() {
  _visit = std::make_shared<bool>();
  _routine.Stop();
}

float TidewellState::Sum(float (TidewellState::*value)() const) const {
  float sum = (this->*value)();
  for (const auto& [name, child] : Children()) {
    // Children of other types are skipped, together with all below them.
    if (const auto* state = dynamic_cast<const TidewellState*>(child.get())) {
      sum += state->Sum(value);
    }
  }
  return sum;
}
