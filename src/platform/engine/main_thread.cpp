/*
 * Carries callbacks to the main thread through a locked mailbox, and work away from it through a
 * small thread pool. Background work ends by posting its completion to the same mailbox, so `done`
 * runs wherever the mailbox is emptied: at the start of a frame, or between frames in
 * ServePostedCallbacks. Callbacks run outside the lock, so they may post in turn.
 */
#include "platform/engine/main_thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/base/thread_pool.h"
#include "platform/engine/console.h"

namespace Engine {
namespace {

constexpr int WorkerCount = 3;

struct Mailbox {
  std::mutex Mutex;
  std::vector<std::function<void()>> Callbacks;
  // Set while the main thread waits between frames, so that a post wakes it only then.
  bool IsWaiting = false;
  std::condition_variable HasCallbacks;
};

Mailbox& TheMailbox() {
  static Base::Immortal<Mailbox> mailbox;
  return *mailbox;
}

Base::ThreadPool& Workers() {
  // Built at the first use. If the threads cannot be started the constructor throws, and the next
  // call tries again.
  static Base::ThreadPool workers(WorkerCount);
  return workers;
}

}  // namespace

void PostToMainThread(std::function<void()> callback) {
  Mailbox& mailbox = TheMailbox();
  bool isWaiting = false;
  {
    const std::lock_guard lock(mailbox.Mutex);
    mailbox.Callbacks.push_back(std::move(callback));
    // Read under the lock that guards the wait: either the waiter finds the callback already
    // there, or this sees it waiting and notifies it.
    isWaiting = mailbox.IsWaiting;
  }
  if (isWaiting) mailbox.HasCallbacks.notify_one();
}

void RunInBackground(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
  Workers().Post([work = std::move(work), done = std::move(done)]() mutable {
    std::exception_ptr error;
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    // Moves `work` along as well, so that what it captured is not destroyed on the worker.
    PostToMainThread([work = std::move(work), done = std::move(done), error = std::move(error)] {
      done(error);
    });
  });
}

Base::Task<> InBackground(std::function<void()> work) {
  // Has three states: empty while the work runs, a null error once it has succeeded, and an error
  // once it has failed. It is shared, because the completion may come after the routine is gone.
  const auto outcome = std::make_shared<std::optional<std::exception_ptr>>();
  RunInBackground(std::move(work), [outcome](std::exception_ptr error) { *outcome = error; });
  while (!*outcome) co_await Base::Yield();
  if (**outcome) std::rethrow_exception(**outcome);
}

void RunPostedCallbacks() {
  std::vector<std::function<void()>> callbacks;
  {
    const std::lock_guard lock(TheMailbox().Mutex);
    // Takes the whole list, so a callback posted by one of these waits for the next call and
    // cannot keep this one running.
    callbacks.swap(TheMailbox().Callbacks);
  }
  // Emptied as it is run, so each callback's captures are released before the next one starts.
  for (auto& callback : callbacks) ReportingErrors(std::exchange(callback, nullptr));
}

bool ServePostedCallbacks(std::chrono::steady_clock::time_point until) {
  Mailbox& mailbox = TheMailbox();
  {
    std::unique_lock lock(mailbox.Mutex);
    mailbox.IsWaiting = true;
    // The condition is checked before sleeping too, so callbacks already posted are served at
    // once.
    mailbox.HasCallbacks.wait_until(lock, until, [&] { return !mailbox.Callbacks.empty(); });
    mailbox.IsWaiting = false;
    if (mailbox.Callbacks.empty()) return false;
  }
  RunPostedCallbacks();
  return true;
}

void ServePostedCallbacksUntil(std::chrono::steady_clock::time_point until) {
  while (std::chrono::steady_clock::now() < until) ServePostedCallbacks(until);
}

void WaitForBackgroundWork() {
  try {
    Workers().WaitUntilIdle();
  } catch (const std::system_error&) {
    // The workers never started, so no work can be left.
  }
}

}  // namespace Engine
