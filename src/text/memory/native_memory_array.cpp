/*
 * Lays out a native array as one allocation, a header and then the elements. The constructor
 * checks the count, allocates and writes the header, from which Count and Size are read back
 * later.
 */
#include "text/memory/native_memory_array.h"

#include <limits>
#include <new>
#include <stdexcept>

namespace Vell::StringInternUtils {
namespace {

struct Header {
  std::uint64_t Reserved[2] = {};
  std::int64_t BlockSize = 0;
  std::int64_t Count = 0;
};
// 32 is a multiple of Alignment, so the first element is as well aligned as the block.
static_assert(sizeof(Header) == 32);

const Header& HeaderOf(const Engine::NativeAllocator::Block& memory) {
  static constexpr Header None;
  // A freed or moved-from block reads as the all-zero None, so callers need no null check.
  return memory ? *std::launder(reinterpret_cast<const Header*>(memory.get())) : None;
}

}  // namespace

std::int64_t SizeOfHeaderClass::GetSizeOfHeader() { return sizeof(Header); }

NativeArrayBlock::NativeArrayBlock(std::int64_t count, std::size_t elementSize) {
  constexpr std::size_t MaxBytes = std::numeric_limits<std::ptrdiff_t>::max() - sizeof(Header);
  if (count < 0) throw std::out_of_range("The size of a native array is negative.");
  // Dividing the limit avoids a product that could wrap: with 8-byte elements, a count of 2^60
  // would need 2^63 bytes and is refused here.
  if (static_cast<std::uint64_t>(count) > MaxBytes / elementSize) {
    throw std::overflow_error("The native array is too large.");
  }
  const std::size_t size = sizeof(Header) + count * elementSize;
  _memory = Engine::NativeAllocator::AllocatePersistent(size, Alignment);
  new (_memory.get()) Header{.BlockSize = static_cast<std::int64_t>(size), .Count = count};
}

void* NativeArrayBlock::Elements() const {
  return _memory ? _memory.get() + sizeof(Header) : nullptr;
}

std::size_t NativeArrayBlock::Count() const { return HeaderOf(_memory).Count; }

std::int64_t NativeArrayBlock::Size() const { return HeaderOf(_memory).BlockSize; }

}  // namespace Vell::StringInternUtils
