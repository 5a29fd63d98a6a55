#pragma once

#include <chrono>
#include <exception>
#include <functional>

#include "platform/base/task.h"

// The ways between the main thread and the others.
namespace Engine {

// Has the callback run on the main thread, in the order of posting: at the start of the next frame,
// or sooner while the main thread waits for that frame. Safe from any thread.
void PostToMainThread(std::function<void()> callback);

// Runs `work` on a worker thread, and then `done` on the main thread with the error that `work`
// threw, or null. Both are destroyed on the main thread. Raises std::system_error, and runs
// neither, when no worker can be started.
void RunInBackground(std::function<void()> work, std::function<void(std::exception_ptr)> done);

// The same for a routine to await. Rethrows the error. The work may outlive the routine, so it must
// own what it uses.
Base::Task<> InBackground(std::function<void()> work);

// For the frame loop: runs the callbacks that were posted before this call.
void RunPostedCallbacks();

// For whoever paces the frames, between two of them: waits until other threads post callbacks or
// the time comes, and runs what was posted by then, as the frame loop would. Returns whether any
// ran. Main thread only.
bool ServePostedCallbacks(std::chrono::steady_clock::time_point until);

// Runs the callbacks as they are posted until the time comes, so that a completion waits for no
// frame. Main thread only.
void ServePostedCallbacksUntil(std::chrono::steady_clock::time_point until);

// For shutting down: returns once no background work is left.
void WaitForBackgroundWork();

}  // namespace Engine
