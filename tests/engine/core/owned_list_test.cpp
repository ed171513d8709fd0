/*
 * Runs one OwnedList through growth, inserts, erases, clearing and reuse, comparing its contents
 * with the expected order at each stage. The items log their values as they are destroyed, so a
 * leak, a double destruction or a wrong order shows up in the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/owned_list.h"

namespace {

std::vector<int> gone;

struct Tracked {
    explicit Tracked(int v) : value(v) {}
    ~Tracked() { gone.push_back(value); }
    int value;
};

std::vector<int> Values(const engine::OwnedList<Tracked>& list) {
    std::vector<int> values;
    for (const auto& item : list)
        values.push_back(item->value);
    return values;
}

// Order through growth, inserts at the front and middle and erases; each item is destroyed
// exactly once, when erased or, first to last, when the list is cleared or goes.
TEST(OwnedListTest, KeepsOrderThroughGrowthInsertsAndErasesAndDestroysEachItemOnce) {
    gone.clear();
    {
        engine::OwnedList<Tracked> list;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.begin(), list.end());
        for (int i = 1; i <= 5; ++i)
            list.push_back(std::make_unique<Tracked>(i));
        list.insert(list.begin(), std::make_unique<Tracked>(0));
        // Index 3 of {0, 1, 2, 3, 4, 5} holds 3, so 9 lands between 2 and 3.
        list.insert(list.begin() + 3, std::make_unique<Tracked>(9));
        EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 9, 3, 4, 5}));

        // erase returns the position of the item that moved into the gap, here 3.
        auto next = list.erase(list.begin() + 3);
        EXPECT_EQ((*next)->value, 3);
        list.erase(list.end() - 1);
        EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(gone, (std::vector<int>{9, 5}));
        EXPECT_EQ(list.back()->value, 4);

        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(gone, (std::vector<int>{9, 5, 0, 1, 2, 3, 4}));
        list.reserve(8);
        list.push_back(std::make_unique<Tracked>(7));
        EXPECT_EQ(list.size(), 1u);
    }
    EXPECT_EQ(gone.back(), 7);
    // Eight items were made: 0 to 5, 9 and 7.
    EXPECT_EQ(gone.size(), 8u);
}

}  // namespace
