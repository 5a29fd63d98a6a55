/*
 * Makes a bundle's hash from a digest's leading bytes or from hexadecimal text of either case.
 */
#include "content/delivery/hash128.h"

#include <algorithm>
#include <charconv>

namespace Vantory {

Hash128 Hash128::Of(const Base::Sha256::Digest& digest) {
  Hash128 hash;
  std::copy_n(digest.begin(), hash.Bytes.size(), hash.Bytes.begin());
  return hash;
}

std::optional<Hash128> Hash128::Parse(std::string_view text) {
  Hash128 hash;
  if (text.size() != 2 * hash.Bytes.size()) return std::nullopt;
  const char* digits = text.data();
  for (std::uint8_t& byte : hash.Bytes) {
    // Checking ptr rejects a pair like "4g", where from_chars stops after one valid digit.
    if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return std::nullopt;
    digits += 2;
  }
  return hash;
}

}  // namespace Vantory
