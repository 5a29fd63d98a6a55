#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace Base {

// Holds a function-local static that is never destroyed, so that other threads and the destructors
// of other statics can use it until the process ends.
template <class T>
class Immortal {
 public:
  template <class... Args>
  explicit Immortal(Args&&... args) {
    new (_storage) T(std::forward<Args>(args)...);
  }
  Immortal(const Immortal&) = delete;
  Immortal& operator=(const Immortal&) = delete;

  T& operator*() { return *std::launder(reinterpret_cast<T*>(_storage)); }
  T* operator->() { return &**this; }

 private:
  alignas(T) std::byte _storage[sizeof(T)];
};

}  // namespace Base
