#include "boot/tidwell_state_machine.h"

std::shared_ptr<Orrin::AbstractState> TidwellStateMachine::AddChild(
    std::shared_ptr<AbstractState> newState) {
  // First, so that a state which is refused leaves the chain as it was.
  AbstractState::AddChild(newState);
  if (_order.empty()) {
    RegisterTransitionFromSelfToChild(ReservedEventIds::OnEnter, *newState);
  } else {
    RegisterTransitionFromChildOnCompleteToChild(*Children().find(_order.back())->second,
                                                 *newState);
  }
  _order.push_back(newState->Name());
  return newState;
}
