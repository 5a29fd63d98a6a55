#include "support/colliding_keys.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>

namespace Testing {
namespace {

constexpr std::uint64_t Mul = 0xc6a4a7935bd1e995;
constexpr std::uint64_t Seed = 0xc70f6907;

constexpr std::uint64_t Inverse(std::uint64_t odd) {
  std::uint64_t inverse = odd;  // Right in its lowest 3 bits; each step doubles them.
  for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}
constexpr std::uint64_t MulInverse = Inverse(Mul);
static_assert(Mul * MulInverse == 1);

constexpr std::uint64_t ShiftMix(std::uint64_t v) { return v ^ (v >> 47); }
constexpr std::uint64_t Mix(std::uint64_t block) { return ShiftMix(block * Mul) * Mul; }
constexpr std::uint64_t Unmix(std::uint64_t mixed) {
  return ShiftMix(mixed * MulInverse) * MulInverse;
}
static_assert(Unmix(Mix(0x0123456789abcdef)) == 0x0123456789abcdef);

std::uint64_t Load(const char* bytes) {
  std::uint64_t block;
  std::memcpy(&block, bytes, sizeof(block));
  return block;
}

}  // namespace

std::size_t LibstdcxxHash(std::string_view key) {
  std::uint64_t hash = Seed ^ (key.size() * Mul);
  std::size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) hash = (hash ^ Mix(Load(key.data() + at))) * Mul;
  if (at < key.size()) {
    std::uint64_t rest = 0;
    for (std::size_t i = key.size(); i-- > at;)
      rest = (rest << 8) | static_cast<unsigned char>(key[i]);
    hash = (hash ^ rest) * Mul;
  }
  return ShiftMix(ShiftMix(hash) * Mul);
}

std::vector<std::string> KeysOfOneStdHash(std::size_t count, std::string_view alphabet) {
  std::array<bool, 256> allowed{};
  for (const char c : alphabet) allowed[static_cast<unsigned char>(c)] = true;
  const std::uint64_t start = Seed ^ (16 * Mul);
  // The state that every key's second half leads to, before the last multiplication.
  const std::uint64_t target = 0x5eed5eed5eed5eed;
  // Each thread takes the first halves that begin with its own characters, counted up as an
  // odometer, and keeps the keys whose second half falls within the alphabet.
  const std::size_t threads = std::min<std::size_t>(8, alphabet.size());
  std::vector<std::vector<std::string>> found(threads);
  std::atomic<std::size_t> total = 0;
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::array<std::size_t, 8> digits{};
      digits[0] = t;
      char key[16];
      for (std::size_t i = 0; i < 8; ++i) key[i] = alphabet[digits[i]];
      while (total.load(std::memory_order_relaxed) < count) {
        const std::uint64_t second = Unmix(target ^ ((start ^ Mix(Load(key))) * Mul));
        std::memcpy(key + 8, &second, sizeof(second));
        bool fits = true;
        for (int i = 8; i < 16 && fits; ++i) fits = allowed[static_cast<unsigned char>(key[i])];
        if (fits) {
          found[t].emplace_back(key, sizeof(key));
          total.fetch_add(1, std::memory_order_relaxed);
        }
        std::size_t place = 1;
        while (place < 8 && ++digits[place] == alphabet.size()) digits[place++] = 0;
        if (place == 8) {
          digits[0] += threads;
          if (digits[0] >= alphabet.size()) break;
          key[0] = alphabet[digits[0]];
        }
        for (std::size_t i = 1; i <= std::min<std::size_t>(place, 7); ++i)
          key[i] = alphabet[digits[i]];
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::vector<std::string> keys;
  for (std::vector<std::string>& some : found) {
    for (std::string& key : some) {
      if (keys.size() < count) keys.push_back(std::move(key));
    }
  }
  return keys;
}

}  // namespace Testing
