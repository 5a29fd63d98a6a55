#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boot/states/tidewell_state.h"

// Runs its children one after another, in the order in which they were added.
class TidwellStateMachine final : public TidewellState {
 public:
  using TidewellState::TidewellState;

  std::string Name() const override { return "TidwellStateMachine"; }
  float Weighting() const override { return 0; }

  // Adds the state to the end of the chain, and returns it.
  std::shared_ptr<AbstractState> AddChild(std::shared_ptr<AbstractState> newState);

 private:
  std::vector<std::string> _order;
};
