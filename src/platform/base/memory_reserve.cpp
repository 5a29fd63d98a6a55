#include "platform/base/memory_reserve.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace Base {
namespace {

// Enough for the unwinding and the report that follow a failure, little beside a boot's need.
constexpr std::size_t ReserveSize = std::size_t{8} << 20;

std::atomic<void*> reserve = nullptr;

// The handler that the game had set before the reserve's, which may know of memory to give back.
std::atomic<std::new_handler> earlierHandler = nullptr;

void GiveBackReserve() {
  if (void* const held = reserve.exchange(nullptr)) {
    std::free(held);
    return;
  }
  const std::new_handler earlier = earlierHandler.load();
  if (!earlier) throw std::bad_alloc();
  earlier();
}

}  // namespace

void MemoryReserve::Refill() noexcept {
  static const bool isInstalled = (earlierHandler = std::set_new_handler(&GiveBackReserve), true);
  (void)isInstalled;
  if (reserve.load(std::memory_order_relaxed)) return;
  // Taken with malloc, so that a failure here only leaves the reserve empty until the next try.
  void* const taken = std::malloc(ReserveSize);
  if (!taken) return;
  void* expected = nullptr;
  if (!reserve.compare_exchange_strong(expected, taken)) std::free(taken);
}

}  // namespace Base
