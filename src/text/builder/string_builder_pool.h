#pragma once

#include <utility>

#include "text/builder/string_builder.h"

namespace Vell::Text {

// A builder whose storage goes to the pool when it is disposed or destroyed.
class DisposableStringBuilder : public StringBuilder {
 public:
  DisposableStringBuilder() = default;
  DisposableStringBuilder(DisposableStringBuilder&&) noexcept = default;
  DisposableStringBuilder& operator=(DisposableStringBuilder&& other) noexcept;
  ~DisposableStringBuilder() { Dispose(); }

  // Leaves the builder without storage, so that a second call does nothing.
  void Dispose();

 private:
  friend class StringBuilderPool;

  explicit DisposableStringBuilder(StringBuilder pooled) : StringBuilder(std::move(pooled)) {}
};

// Keeps finished builders, so that code that needs one for a moment allocates nothing. The thread
// that first uses the pool is its main thread, and has builders of its own that need no lock. All
// other threads share the rest. Safe from any thread.
class StringBuilderPool {
 public:
  // An empty builder. One that is reused keeps the capacity that it had.
  static DisposableStringBuilder Acquire();

  // Takes the builder's storage, for the calling thread's side of the pool.
  static void Release(DisposableStringBuilder& sb);

  // Frees the shared builders and, on the main thread, that thread's own too.
  static void ReleaseAll();

  // How many builders the pool holds at this moment.
  static int DebugCount();
};

}  // namespace Vell::Text
