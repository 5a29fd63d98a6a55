#pragma once

namespace Base {

// Memory held back for the moment memory runs out. While an out-of-memory error unwinds, the
// destructors on the way may need a little memory (a JSON tree's allocates as it frees), and so
// does reporting the error; a second failure inside a destructor would end the process. So when
// an allocation fails, the reserve is given back and the allocation is tried once more; if it
// fails again, the new-handler that was set before the reserve's is called, as it would have been
// without the reserve, or std::bad_alloc is thrown as usual; the unwinding has the reserve's room.
class MemoryReserve {
 public:
  // Takes the reserve again if it was given back and there is room for it. The first call installs
  // the handler that gives it back. Any thread may call it.
  static void Refill() noexcept;
};

}  // namespace Base
