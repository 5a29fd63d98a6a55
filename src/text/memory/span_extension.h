#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Vell::StringInternUtils {

class SpanExtension {
 public:
  // The address of the first element, or 0 when there is none.
  template <class T, std::size_t Extent>
  static std::intptr_t GetPointer(std::span<T, Extent> span) {
    return span.empty() ? 0 : reinterpret_cast<std::intptr_t>(span.data());
  }
};

}  // namespace Vell::StringInternUtils
