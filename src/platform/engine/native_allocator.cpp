/*
 * Hands out aligned blocks that own their memory; the deleter calls free because the blocks come
 * from posix_memalign, so delete[] would not match.
 */
#include "platform/engine/native_allocator.h"

#include <stdlib.h>

#include <new>

namespace Engine {

void NativeAllocator::Free::operator()(std::byte* block) const { free(block); }

NativeAllocator::Block NativeAllocator::AllocatePersistent(std::size_t size,
                                                           std::size_t alignment) {
  void* block = nullptr;
  if (posix_memalign(&block, alignment, size) != 0) throw std::bad_alloc();
  return Block(static_cast<std::byte*>(block));
}

}  // namespace Engine
