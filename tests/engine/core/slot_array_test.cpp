#include "engine/core/slot_array.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Item {
    int slot = -1;
};

using Items = engine::SlotArray<Item, &Item::slot>;

// Every listed item's slot names where it is, and nothing unlisted claims a slot.
void ExpectInStep(const Items& items, const std::array<Item, 4>& all) {
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->slot, static_cast<int>(i));
    int listed = 0;
    for (const Item& item : all)
        listed += items.Contains(item) ? 1 : 0;
    EXPECT_EQ(listed, static_cast<int>(items.size()));
}

TEST(SlotArray, RemovingMovesTheLastItemIntoTheHoleAndSaysWhere) {
    std::array<Item, 4> all;
    Items items;
    for (Item& item : all)
        items.Add(item);
    items.Add(all[1]);  // already listed: stays where it is
    ASSERT_EQ(items.size(), 4u);

    EXPECT_EQ(items.Remove(all[1]), 1);  // the last one took its place
    EXPECT_EQ(items[1], &all[3]);
    ExpectInStep(items, all);

    EXPECT_EQ(items.Remove(all[2]), -1);  // the last one: nothing moves
    EXPECT_EQ(items.Remove(all[2]), -1);  // not listed any more
    ExpectInStep(items, all);
    ASSERT_EQ(items.size(), 2u);

    items.Add(all[1]);
    const std::vector<Item*> taken = items.TakeAll();
    EXPECT_EQ(taken, (std::vector<Item*>{&all[0], &all[3], &all[1]}));
    EXPECT_TRUE(items.empty());
    ExpectInStep(items, all);
}

}  // namespace
