/*
 * Computes SHA-256 and MD5 digests with OpenSSL and writes bytes in hexadecimal. A Sha256 sets up
 * its context on construction, takes pieces in Update and gives the result in Finish, and Of runs
 * through all three for bytes that are at hand. OpenSSL tells of failure by its return value,
 * which Check turns into an ApplicationError.
 */
#include "platform/base/digest.h"

#include <openssl/evp.h>

#include "platform/base/errors.h"

namespace Base {
namespace {

void Check(bool succeeded) {
  if (!succeeded) throw ApplicationError("The digest could not be computed.");
}

}  // namespace

Sha256::Digest Sha256::Of(std::string_view bytes) {
  Sha256 hash;
  hash.Update(bytes);
  return hash.Finish();
}

Sha256::Sha256() : _context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
  // A context that could not be allocated is null, and the test ends before OpenSSL gets it.
  Check(_context && EVP_DigestInit_ex(_context.get(), EVP_sha256(), nullptr));
}

void Sha256::Update(std::string_view bytes) {
  Check(EVP_DigestUpdate(_context.get(), bytes.data(), bytes.size()));
}

Sha256::Digest Sha256::Finish() {
  Digest digest;
  Check(EVP_DigestFinal_ex(_context.get(), digest.data(), nullptr));
  return digest;
}

std::array<std::uint8_t, 16> Md5Of(std::string_view bytes) {
  std::array<std::uint8_t, 16> digest;
  Check(EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr));
  return digest;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view Digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes.size());
  // The upper four bits come first: 0x3F gives "3f".
  for (const std::uint8_t byte : bytes) hex.append({Digits[byte >> 4], Digits[byte & 15]});
  return hex;
}

}  // namespace Base
