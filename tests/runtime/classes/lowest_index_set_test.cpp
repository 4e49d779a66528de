// The set behind the pool's "first reusable block": compared with std::set
// over random inserts and erases while the reserved range grows past one,
// two and three levels.
#include "runtime/classes/lowest_index_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace vorda {
namespace {

TEST(LowestIndexSet, EmptySetHasNoLowest) {
  TLowestIndexSet set;
  EXPECT_EQ(set.Lowest(), -1);
  set.Reserve(0);
  EXPECT_EQ(set.Lowest(), -1);
  set.Reserve(10);
  set.Insert(3);
  set.Erase(3);
  EXPECT_EQ(set.Lowest(), -1);
}

TEST(LowestIndexSet, MembersSurviveGrowthIntoNewLevels) {
  TLowestIndexSet set;
  set.Reserve(5);
  set.Insert(4);
  set.Reserve(64 * 64 * 3);  // two new levels above the first word
  EXPECT_EQ(set.Lowest(), 4);
  set.Insert(64 * 64 * 2 + 7);
  set.Erase(4);
  EXPECT_EQ(set.Lowest(), 64 * 64 * 2 + 7);
  EXPECT_TRUE(set.Contains(64 * 64 * 2 + 7));
  EXPECT_FALSE(set.Contains(4));
}

TEST(LowestIndexSet, AgreesWithAnOrderedSet) {
  std::mt19937 random(12345);
  TLowestIndexSet set;
  std::set<int32_t> model;
  int32_t reserved = 0;
  for (int step = 0; step < 200000; ++step) {
    if (step % 50 == 0 && reserved < 300000) {
      reserved += static_cast<int32_t>(random() % 9000);
      set.Reserve(reserved);
    }
    if (reserved == 0) continue;
    // Mostly low indexes, so that erasing the lowest matters, plus some spread.
    auto index = static_cast<int32_t>(random() % 3 == 0 ? random() % reserved : random() % std::min(reserved, 200));
    if (random() % 2 == 0) {
      set.Insert(index);
      model.insert(index);
    } else {
      set.Erase(index);
      model.erase(index);
    }
    if (step % 7 == 0 && !model.empty() && random() % 2 == 0) {
      int32_t next = set.EraseLowest(*model.begin());
      model.erase(model.begin());
      ASSERT_EQ(next, model.empty() ? -1 : *model.begin());
    }
    ASSERT_EQ(set.Lowest(), model.empty() ? -1 : *model.begin()) << "at step " << step;
    ASSERT_EQ(set.Contains(index), model.count(index) == 1);
  }
}

}  // namespace
}  // namespace vorda
