/*
 * Runs OrderedMap beside a plain vector that keeps its pairs in the order of insertion, and
 * compares the two after each random step. A second test erases during iteration, then copies and
 * moves the map and changes the results separately.
 */
#include "platform/base/ordered_map.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Base {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Few hashes for many keys, so that the entries crowd together in the index.
struct CrowdingHash {
  // The 64 keys of the random test share five hashes, about 13 keys to each.
  std::size_t operator()(int key) const { return static_cast<std::size_t>(key % 5); }
};

template <class Map>
std::vector<std::pair<int, int>> Contents(const Map& map) {
  std::vector<std::pair<int, int>> contents;
  for (const auto& [key, value] : map) contents.emplace_back(key, value);
  return contents;
}

template <class Hash>
void MatchesAListInTheOrderOfInsertion() {
  OrderedMap<int, int, Hash> map;
  std::vector<std::pair<int, int>> expected;
  // The fixed seed repeats the same steps on each run, so a failing step number can be found
  // again.
  std::minstd_rand random(7);
  for (int step = 0; step < 4000; ++step) {
    // So few keys over 4000 steps are inserted, erased and inserted again many times.
    const int key = static_cast<int>(random() % 64);
    const auto listed = std::ranges::find(expected, key, &std::pair<int, int>::first);
    if (random() % 2 == 0) {
      // An existing key must keep its old value; storing the new step would show up in the
      // comparison of contents.
      const bool isNew = map.try_emplace(key, step).second;
      ASSERT_EQ(isNew, listed == expected.end()) << step;
      if (isNew) expected.emplace_back(key, step);
    } else {
      ASSERT_EQ(map.erase(key), listed == expected.end() ? 0u : 1u) << step;
      if (listed != expected.end()) expected.erase(listed);
    }
    ASSERT_EQ(Contents(map), expected) << step;
    // Looks up absent keys as well as present ones: an erase that damaged the index could hide a
    // neighbour with the same hash while iteration still looked right.
    for (int probe = 0; probe < 64; ++probe) {
      const bool isListed =
          std::ranges::find(expected, probe, &std::pair<int, int>::first) != expected.end();
      ASSERT_EQ(map.contains(probe), isListed) << step << ' ' << probe;
    }
  }
}

TEST(OrderedMap, MatchesAListInTheOrderOfInsertion) {
  MatchesAListInTheOrderOfInsertion<std::hash<int>>();
  MatchesAListInTheOrderOfInsertion<CrowdingHash>();
}

TEST(OrderedMap, ErasesWhileIteratingAndSurvivesCopiesAndMoves) {
  OrderedMap<int, int, CrowdingHash> map;
  for (int key = 0; key < 20; ++key) map[key] = key * 10;
  for (auto entry = map.begin(); entry != map.end();) {
    // erase returns the entry after the erased one, so the loop must not advance again. The
    // multiples of 3 from 0 to 18 remain.
    entry = entry->first % 3 == 0 ? std::next(entry) : map.erase(entry);
  }
  const OrderedMap<int, int, CrowdingHash> copy = map;
  OrderedMap<int, int, CrowdingHash> moved = std::move(map);
  moved.erase(9);
  moved[21] = 1;
  // A map that was moved from must be empty and usable again, hence the single pair expected of
  // it.
  map[5] = 5;
  EXPECT_THAT(Contents(map), ElementsAre(Pair(5, 5)));
  EXPECT_THAT(Contents(copy), ElementsAre(Pair(0, 0), Pair(3, 30), Pair(6, 60), Pair(9, 90),
                                          Pair(12, 120), Pair(15, 150), Pair(18, 180)));
  EXPECT_THAT(Contents(moved), ElementsAre(Pair(0, 0), Pair(3, 30), Pair(6, 60), Pair(12, 120),
                                           Pair(15, 150), Pair(18, 180), Pair(21, 1)));
  EXPECT_EQ(copy.at(18), 180);
  // 21 was added to the moved map alone, and at must not insert what it does not find.
  EXPECT_THROW(copy.at(21), std::out_of_range);
}

}  // namespace
}  // namespace Base
