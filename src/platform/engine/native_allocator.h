#pragma once

#include <cstddef>
#include <memory>

namespace Engine {

// The engine's memory for large buffers that are kept across frames. Safe from any thread.
class NativeAllocator {
 public:
  struct Free {
    void operator()(std::byte* block) const;
  };
  using Block = std::unique_ptr<std::byte[], Free>;

  // Uninitialised memory. The alignment is a power of two, at least the size of a pointer. Raises
  // std::bad_alloc when there is no such block.
  static Block AllocatePersistent(std::size_t size, std::size_t alignment);
};

}  // namespace Engine
