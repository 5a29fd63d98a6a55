#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace Base {

// Hashes bytes that arrive in pieces.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  static Digest Of(std::string_view bytes);

  Sha256();

  void Update(std::string_view bytes);

  // Call it once, after the last piece.
  Digest Finish();

 private:
  std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> _context;
};

// For checksums that others ask for. It is no protection against tampering.
std::array<std::uint8_t, 16> Md5Of(std::string_view bytes);

// Two lower-case digits for each byte.
std::string ToHex(std::span<const std::uint8_t> bytes);

}  // namespace Base
