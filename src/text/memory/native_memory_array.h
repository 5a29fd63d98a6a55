#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "platform/engine/native_allocator.h"

namespace Vell::StringInternUtils {

class SizeOfHeaderClass {
 public:
  // The bytes that stand before the first element in the block of a native array.
  static std::int64_t GetSizeOfHeader();
};

// The block of a native array, whatever its elements are: a header that describes them, then the
// elements themselves.
class NativeArrayBlock {
 public:
  static constexpr std::size_t Alignment = 8;

  // Raises std::out_of_range for a negative count, and std::overflow_error for too large a one.
  NativeArrayBlock(std::int64_t count, std::size_t elementSize);

  // These are null or zero once the block is freed or moved from.
  void* Elements() const;
  std::size_t Count() const;
  std::int64_t Size() const;

  void Free() { _memory.reset(); }

 private:
  Engine::NativeAllocator::Block _memory;
};

// An array in one block of the engine's native memory, for large buffers that are freed at a known
// moment. Its elements begin uninitialised.
template <class T>
class NativeMemoryArray {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= NativeArrayBlock::Alignment,
                "A native array holds plain values that are aligned to at most 8 bytes.");

 public:
  // Raises std::out_of_range for a negative size, and std::overflow_error for too large a one.
  explicit NativeMemoryArray(std::int64_t size) : _block(size, sizeof(T)) {}

  // The elements, valid until the array is disposed. Empty from then on.
  std::span<T> NativeArray() { return {static_cast<T*>(_block.Elements()), _block.Count()}; }
  std::span<const T> NativeArray() const {
    return {static_cast<const T*>(_block.Elements()), _block.Count()};
  }

  // In bytes, with the header.
  std::int64_t NativeMemorySize() const { return _block.Size(); }

  // Frees the memory now. A second call does nothing.
  void Dispose() { _block.Free(); }

 private:
  NativeArrayBlock _block;
};

using NativeMemoryByteArray = NativeMemoryArray<std::byte>;

}  // namespace Vell::StringInternUtils
