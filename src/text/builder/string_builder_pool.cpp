/*
 * Lends out builders and takes their storage back, using one stack for the main thread and one for
 * the others. Acquire and Release both go through WithThisThreadsBuilders, which picks the stack
 * by the calling thread and holds the mutex while the shared one is in use. Released storage stays
 * on its stack until PopOrCreate hands it out or ReleaseAll frees it.
 */
#include "text/builder/string_builder_pool.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/immortal.h"

namespace Vell::Text {
namespace {

// Free builders, the last one released on top. Only Count is safe from other threads.
class BuilderStack {
 public:
  int Count() const { return _count.load(std::memory_order_relaxed); }

  void Push(StringBuilder&& builder) {
    _builders.push_back(std::move(builder));
    PublishCount();
  }

  StringBuilder PopOrCreate() {
    if (_builders.empty()) return {};
    // The text is cleared only on reuse, so a pooled builder still holds its old characters.
    StringBuilder builder = std::move(_builders.back().Clear());
    _builders.pop_back();
    PublishCount();
    return builder;
  }

  void Clear() {
    _builders.clear();
    PublishCount();
  }

 private:
  void PublishCount() {
    _count.store(static_cast<int>(_builders.size()), std::memory_order_relaxed);
  }

  // Plain builders, so destroying one frees its storage; a DisposableStringBuilder would release
  // itself into the pool again.
  std::vector<StringBuilder> _builders;
  std::atomic<int> _count = 0;
};

struct Pool {
  bool IsOnMainThread() const { return std::this_thread::get_id() == MainThread; }

  const std::thread::id MainThread = std::this_thread::get_id();
  BuilderStack MainBuilders;
  std::mutex SharedMutex;
  BuilderStack SharedBuilders;
};

Pool& ThePool() {
  static Base::Immortal<Pool> pool;
  return *pool;
}

template <class Work>
auto WithThisThreadsBuilders(Work work) {
  Pool& pool = ThePool();
  // A builder acquired on the main thread but released on another ends up on the shared stack.
  if (pool.IsOnMainThread()) return work(pool.MainBuilders);
  const std::lock_guard lock(pool.SharedMutex);
  return work(pool.SharedBuilders);
}

}  // namespace

DisposableStringBuilder& DisposableStringBuilder::operator=(
    DisposableStringBuilder&& other) noexcept {
  // The old storage is pooled before it is overwritten, but a self-assignment must not give away
  // what it keeps.
  if (this != &other) Dispose();
  StringBuilder::operator=(std::move(other));
  return *this;
}

void DisposableStringBuilder::Dispose() { StringBuilderPool::Release(*this); }

DisposableStringBuilder StringBuilderPool::Acquire() {
  return DisposableStringBuilder(
      WithThisThreadsBuilders([](BuilderStack& builders) { return builders.PopOrCreate(); }));
}

void StringBuilderPool::Release(DisposableStringBuilder& sb) {
  // Keeps the destructor from pooling an empty entry after an explicit Dispose.
  if (sb.Capacity() == 0) return;
  WithThisThreadsBuilders([&](BuilderStack& builders) { builders.Push(std::move(sb)); });
}

void StringBuilderPool::ReleaseAll() {
  Pool& pool = ThePool();
  if (pool.IsOnMainThread()) pool.MainBuilders.Clear();
  const std::lock_guard lock(pool.SharedMutex);
  pool.SharedBuilders.Clear();
}

int StringBuilderPool::DebugCount() {
  return ThePool().MainBuilders.Count() + ThePool().SharedBuilders.Count();
}

}  // namespace Vell::Text
