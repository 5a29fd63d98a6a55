/*
 * Checks that KeyedHash spreads keys built to collide under the standard hash, and that its
 * results change from one process to the next. For the latter the test runs its own program again
 * and reads the hash that it prints.
 */
#include "platform/base/keyed_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/colliding_keys.h"

namespace Base {
namespace {

TEST(KeyedHash, SpreadsKeysThatCollideUnderTheUnseededHash) {
  const std::vector<std::string> keys = Testing::KeysOfOneStdHash(2'000, Testing::NameCharacters);
  std::set<std::size_t> unseeded;
  std::set<std::uint64_t> keyed;
  std::set<std::uint64_t> slots;
  for (const std::string& key : keys) {
    unseeded.insert(Testing::LibstdcxxHash(key));
    keyed.insert(KeyedHash(key));
    // The remainder by 4096 keeps the low 12 bits, so these too must be well spread, not just the
    // hash as a whole.
    slots.insert(KeyedHash(key) % 4096);
  }
  EXPECT_EQ(unseeded.size(), 1);
  EXPECT_EQ(keyed.size(), keys.size());
  // Thrown at random into 4,096 slots, 2,000 keys fill about 1,600.
  EXPECT_GT(slots.size(), 1'400);
#if defined(__GLIBCXX__)
  // Confirms on the real library that the keys do collide, and not merely under the copy of its
  // hash used above.
  EXPECT_EQ(std::hash<std::string_view>()(keys[0]), std::hash<std::string_view>()(keys[1]));
#endif
}

// What another process of this test prints as the hash of a text.
std::string HashInAnotherProcess() {
  // The link is resolved here because popen starts a shell, in which /proc/self/exe would name
  // another program.
  const std::string command = std::string("TIDEWELL_PRINT_KEYED_HASH=1 ") + TIDEWELL_EMULATOR +
                              " " + std::filesystem::read_symlink("/proc/self/exe").string() +
                              " --gtest_filter=KeyedHash.DiffersBetweenProcesses 2>&1";
  FILE* child = ::popen(command.c_str(), "r");
  std::string printed;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), child)) printed += buffer;
  ::pclose(child);
  const std::size_t at = printed.find("hash=");
  // Without the mark the whole output is returned, so that a failure shows what the child said.
  return at == printed.npos ? printed : printed.substr(at + 5, printed.find('\n', at) - at - 5);
}

TEST(KeyedHash, DiffersBetweenProcesses) {
  // Set in the child alone, where it also keeps the test from starting further processes.
  if (std::getenv("TIDEWELL_PRINT_KEYED_HASH")) {
    std::printf("hash=%llu\n", static_cast<unsigned long long>(KeyedHash("tide")));
    return;
  }
  EXPECT_EQ(KeyedHash("tide"), KeyedHash(std::string("ti") + "de"));
  const std::string first = HashInAnotherProcess();
  const std::string second = HashInAnotherProcess();
  // Two different error texts would satisfy the comparison below, so both must first be known to
  // be numbers.
  EXPECT_EQ(first.find_first_not_of("0123456789"), first.npos) << first;
  EXPECT_NE(first, second);
  EXPECT_NE(first, std::to_string(KeyedHash("tide")));
}

}  // namespace
}  // namespace Base
