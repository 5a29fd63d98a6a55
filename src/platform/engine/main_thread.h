#pragma once

#include <exception>
#include <functional>

#include "platform/base/task.h"

// The ways between the main thread and the others.
namespace Engine {

// Has the callback run on the main thread at the start of the next frame, in the order of posting.
// Safe from any thread.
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

// For shutting down: returns once no background work is left.
void WaitForBackgroundWork();

}  // namespace Engine
