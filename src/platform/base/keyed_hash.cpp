/*
 * Hashes text with libsodium's short-input keyed hash, under one key that the first call draws and
 * later calls share.
 */
#include "platform/base/keyed_hash.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace Base {
namespace {

using Key = std::array<unsigned char, crypto_shorthash_KEYBYTES>;

Key DrawKey() {
  if (::sodium_init() < 0) throw std::runtime_error("There is no source of random numbers.");
  Key key;
  ::randombytes_buf(key.data(), key.size());
  return key;
}

}  // namespace

std::uint64_t KeyedHash(std::string_view text) {
  // Threads that arrive together wait for one draw; if DrawKey throws, the next call tries again.
  static const Key key = DrawKey();
  unsigned char hash[crypto_shorthash_BYTES];
  ::crypto_shorthash(hash, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                     key.data());
  std::uint64_t value;
  static_assert(sizeof(value) == sizeof(hash));
  std::memcpy(&value, hash, sizeof(value));
  return value;
}

}  // namespace Base
