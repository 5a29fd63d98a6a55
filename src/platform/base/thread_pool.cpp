/*
 * Worker threads share one queue, guarded by one mutex. Posting a job raises a count that falls
 * only after the job has run, so waiting for idle covers running jobs as well as queued ones.
 * Stopping sets a flag and joins.
 */
#include "platform/base/thread_pool.h"

#include <utility>

namespace Base {

ThreadPool::ThreadPool(int threadCount) {
  try {
    for (int i = 0; i < threadCount; ++i) _threads.emplace_back([this] { Work(); });
  } catch (...) {
    // The threads that did start would otherwise wait for work for ever while they are joined.
    Stop();
    throw;
  }
}

ThreadPool::~ThreadPool() { Stop(); }

void ThreadPool::Stop() {
  {
    const std::lock_guard lock(_mutex);
    _isStopping = true;
    _hasWork.notify_all();
  }
  for (std::thread& thread : _threads) thread.join();
}

void ThreadPool::Post(std::function<void()> job) {
  const std::lock_guard lock(_mutex);
  _jobs.push_back(std::move(job));
  ++_unfinished;
  _hasWork.notify_one();
}

void ThreadPool::WaitUntilIdle() {
  std::unique_lock lock(_mutex);
  _isIdle.wait(lock, [this] { return _unfinished == 0; });
}

void ThreadPool::Work() {
  std::unique_lock lock(_mutex);
  while (true) {
    _hasWork.wait(lock, [this] { return _isStopping || !_jobs.empty(); });
    // Empty here means stopping, so queued jobs still run first.
    if (_jobs.empty()) return;
    std::function<void()> job = std::move(_jobs.front());
    _jobs.pop_front();

    lock.unlock();
    // The temporary destroys the job's captures before the lock is retaken and the count falls.
    std::exchange(job, nullptr)();
    lock.lock();
    if (--_unfinished == 0) _isIdle.notify_all();
  }
}

}  // namespace Base
