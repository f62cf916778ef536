#include "store/slot_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace plumeroc::store {
namespace {

std::vector<std::size_t> slotsOf(const SlotIndex& index, std::uint64_t hash) {
  std::vector<std::size_t> slots;
  index.find(hash, [&](std::size_t slot) {
    slots.push_back(slot);
    return false;
  });
  std::sort(slots.begin(), slots.end());
  return slots;
}

TEST(SlotIndex, FindsEverySlotOfAHashAndStopsWhereTheVisitSays) {
  SlotIndex index;
  EXPECT_TRUE(slotsOf(index, 7).empty());  // never filled
  index.insert(7, 3);
  index.insert(7, 1);
  index.insert(8, 2);
  EXPECT_EQ(slotsOf(index, 7), (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(slotsOf(index, 8), (std::vector<std::size_t>{2}));
  EXPECT_TRUE(slotsOf(index, 9).empty());
  int visits = 0;
  EXPECT_TRUE(index.find(7, [&](std::size_t) { return ++visits == 1; }));
  EXPECT_EQ(visits, 1);
  index.erase(7, 5);  // not there: nothing happens
  index.erase(9, 3);
  EXPECT_EQ(slotsOf(index, 7), (std::vector<std::size_t>{1, 3}));
  index.clear();
  EXPECT_TRUE(slotsOf(index, 7).empty());
}

// Inserts and removals at random against a plain multimap, with few distinct hashes and hashes
// that fall into the same cells (the table spreads by the high bits of hash * constant), so that
// long runs form, wrap around the table's end and are closed up by removals.
TEST(SlotIndex, AgreesWithAMultimapThroughGrowthAndRemovals) {
  for (const std::uint64_t distinct : {3u, 40u, 5000u}) {
    std::mt19937_64 random(distinct);
    SlotIndex index;
    std::multimap<std::uint64_t, std::size_t> reference;
    std::size_t nextSlot = 0;
    for (int step = 0; step < 20000; ++step) {
      const std::uint64_t hash = random() % distinct;
      if (reference.empty() || random() % 3 != 0) {
        index.insert(hash, nextSlot);
        reference.emplace(hash, nextSlot++);
      } else {
        auto it = reference.begin();
        std::advance(it, static_cast<long>(random() % reference.size()));
        index.erase(it->first, it->second);
        reference.erase(it);
      }
      if (step % 997 == 0) {
        for (std::uint64_t h = 0; h < std::min<std::uint64_t>(distinct, 50); ++h) {
          std::vector<std::size_t> expected;
          for (auto [b, e] = reference.equal_range(h); b != e; ++b) expected.push_back(b->second);
          std::sort(expected.begin(), expected.end());
          ASSERT_EQ(slotsOf(index, h), expected) << "hash " << h << " step " << step;
        }
      }
    }
    for (const auto& [hash, slot] : reference) index.erase(hash, slot);
    for (std::uint64_t h = 0; h < distinct; ++h) ASSERT_TRUE(slotsOf(index, h).empty());
  }
}

TEST(SlotIndex, ReservedRoomKeepsWhatWasThere) {
  SlotIndex index;
  for (std::size_t slot = 0; slot < 100; ++slot) index.insert(slot % 10, slot);
  index.reserve(100000);
  for (std::uint64_t h = 0; h < 10; ++h) EXPECT_EQ(slotsOf(index, h).size(), 10u);
}

}  // namespace
}  // namespace plumeroc::store
