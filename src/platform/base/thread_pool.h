#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Base {

// Runs jobs on its own threads, starting them in the order they were posted. A pool of one thread
// therefore runs them one after another. Safe from any thread.
class ThreadPool {
 public:
  // Raises std::system_error when a thread cannot be started.
  explicit ThreadPool(int threadCount);

  // Finishes the jobs that were posted.
  ~ThreadPool();

  // The job must not throw.
  void Post(std::function<void()> job);

  // Returns once no job is waiting or running. Not for the pool's own jobs.
  void WaitUntilIdle();

 private:
  void Work();
  // Lets each thread end once no job is left, and waits for that.
  void Stop();

  std::mutex _mutex;
  std::condition_variable _hasWork;
  std::condition_variable _isIdle;
  std::deque<std::function<void()>> _jobs;
  int _unfinished = 0;
  bool _isStopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace Base
