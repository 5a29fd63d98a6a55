#pragma once

#include <memory>

#include "platform/base/task.h"

namespace Engine {

// A coroutine that a component starts and owns, and that the frame loop resumes once a frame, after
// the updates. It can await NextFrame(), a Base::WaitUntil, and other tasks.
using Routine = Base::Task<>;

inline Base::Yield NextFrame() { return {}; }

// Names a routine that was started. It may outlive the routine. Main thread only.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  bool IsRunning() const;

  // Ends the routine and destroys its locals. A routine that stops itself runs on to its next
  // suspension.
  void Stop();

 private:
  friend class RoutineScheduler;
  struct State;

  std::weak_ptr<State> _state;
};

// For components and the frame loop.
class RoutineScheduler {
 public:
  // Runs the routine up to its first suspension. An error that ends it is reported on the console.
  static RoutineHandle Start(Routine routine);

  // Resumes every routine that has not yet run in this frame.
  static void ResumeAll();
};

}  // namespace Engine
