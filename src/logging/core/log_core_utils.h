#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace Corvay::Logging {

// Decimal digits without allocation, for formatters. Safe from any thread.
class LogCoreUtils {
 public:
  using CharArray = std::array<char, 10>;

  // Writes the digits from index 0, and returns how many there are.
  static int UintToCharArray(std::uint32_t value, CharArray& charArray) {
    char* const first = charArray.data();
    return static_cast<int>(std::to_chars(first, first + charArray.size(), value).ptr - first);
  }

  static void StringBuilderNoGCAppendUint(std::string& sb, std::uint32_t value) {
    CharArray digits;
    sb.append(digits.data(), UintToCharArray(value, digits));
  }
};

}  // namespace Corvay::Logging
