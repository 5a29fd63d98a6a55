#include "platform/engine/routine.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/engine/console.h"
#include "platform/engine/frame_loop.h"

namespace Engine {

struct RoutineHandle::State {
  static std::vector<std::shared_ptr<State>>& All() {
    static Base::Immortal<std::vector<std::shared_ptr<State>>> all;
    return *all;
  }

  explicit State(Routine body) : Body(std::move(body)) {}

  void Resume() {
    LastFrame = Time::FrameCount();
    IsExecuting = true;
    bool goesOn = false;
    ReportingErrors([&] {
      Body->Resume();
      if (Body->IsDone()) return Body->Result();
      goesOn = true;
    });
    IsExecuting = false;
    if (!goesOn || IsStopped) Stop();
  }

  void Stop() {
    IsStopped = true;
    if (IsExecuting) return;
    // Taken out first, because the destructors of its locals may stop it again.
    const std::optional<Routine> ended = std::move(Body);
    Body.reset();
  }

  std::optional<Routine> Body;
  std::uint64_t LastFrame = 0;
  bool IsExecuting = false;
  bool IsStopped = false;
};

bool RoutineHandle::IsRunning() const {
  const auto state = _state.lock();
  return state && !state->IsStopped;
}

void RoutineHandle::Stop() {
  if (const auto state = _state.lock()) state->Stop();
}

RoutineHandle RoutineScheduler::Start(Routine routine) {
  const auto state = std::make_shared<RoutineHandle::State>(std::move(routine));
  RoutineHandle::State::All().push_back(state);
  state->Resume();
  RoutineHandle handle;
  handle._state = state;
  return handle;
}

void RoutineScheduler::ResumeAll() {
  auto& all = RoutineHandle::State::All();
  // By index, because a routine may start others.
  for (std::size_t i = 0; i < all.size(); ++i) {
    RoutineHandle::State& routine = *all[i];
    if (!routine.IsStopped && routine.LastFrame != Time::FrameCount()) routine.Resume();
  }
  std::erase_if(all, [](const auto& routine) { return routine->IsStopped; });
}

}  // namespace Engine
