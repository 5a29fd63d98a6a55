#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/digest.h"

namespace Vantory {

// A bundle's hash: the first 128 bits of its file's SHA-256.
struct Hash128 {
  static Hash128 Of(const Base::Sha256::Digest& digest);

  // Nothing unless the text is 32 hexadecimal digits.
  static std::optional<Hash128> Parse(std::string_view text);

  std::string ToString() const { return Base::ToHex(Bytes); }

  friend bool operator==(const Hash128&, const Hash128&) = default;

  std::array<std::uint8_t, 16> Bytes{};
};

}  // namespace Vantory
