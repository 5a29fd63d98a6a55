/*
 * Builds a state machine of two child states. Entering it leads to Loading, which polls a
 * condition on each update and completes itself once that holds. Its completion leads to Playing
 * and calls the given callback.
 */
#include "flow/game_flow.h"

#include <memory>
#include <utility>

#include "logging/api/vell_log.h"

namespace Sample {
namespace {

class Loading final : public Orrin::AbstractState {
 public:
  explicit Loading(std::function<bool()> isLoaded) : _isLoaded(std::move(isLoaded)) {}

  std::string Name() const override { return "Loading"; }

 private:
  void OnUpdate(float deltaTime) override {
    // Added before the check, so that the logged time includes the current update.
    _seconds += deltaTime;
    if (!_isLoaded()) return;
    VELL_LOG_INFO("The harbour was ready after {Seconds} s", _seconds);
    NotifySelfComplete();
  }

  std::function<bool()> _isLoaded;
  float _seconds = 0;
};

class Playing final : public Orrin::AbstractState {
 public:
  std::string Name() const override { return "Playing"; }
};

}  // namespace

GameFlow::GameFlow(std::function<bool()> isLoaded, std::function<void()> onPlaying) {
  const auto loading = AddChild(std::make_shared<Loading>(std::move(isLoaded)));
  const auto playing = AddChild(std::make_shared<Playing>());
  RegisterTransitionFromSelfToChild(ReservedEventIds::OnEnter, *loading);
  RegisterTransitionFromChildOnCompleteToChild(*loading, *playing);
  // Tied to the end of Loading, so the callback does not depend on Playing.
  loading->OnCompletedEvent().Subscribe(std::move(onPlaying));
}

}  // namespace Sample
