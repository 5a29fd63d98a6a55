#pragma once

#include <cstdint>
#include <string>

// The process's memory, in the unit of whoever fills it in.
struct MemoryInfo {
  // Two lines, "resident_size: 1024" and "virtual_size: 2048", with no line feed at the end.
  std::string ToString() const;

  std::int32_t resident_size = 0;
  std::int32_t virtual_size = 0;
};
