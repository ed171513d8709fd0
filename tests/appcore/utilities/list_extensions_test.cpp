/*
 * Covers list helpers that remove and return an element, pick at random and shuffle. Bad indexes
 * and empty lists raise std::out_of_range, and the random helpers draw from the engine's shared
 * generator, so a seed makes their results repeatable.
 */
#include "appcore/utilities/list_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace AppCore {
namespace {

TEST(ListExtensionsTest, TakingElementsOut) {
    std::vector<std::string> list{"a", "b", "c", "d"};
    EXPECT_EQ(ListExtensions::GetAndRemove(list, 1), "b");
    EXPECT_EQ(ListExtensions::GetFirstAndRemove(list), "a");
    EXPECT_EQ(ListExtensions::GetLastAndRemove(list), "d");
    EXPECT_EQ(list, std::vector<std::string>{"c"});
    // One element is left, so index 1 is the first one past the end. The size check below shows
    // that a refused call removes nothing.
    EXPECT_THROW(ListExtensions::GetAndRemove(list, 1), std::out_of_range);
    EXPECT_THROW(ListExtensions::GetAndRemove(list, -1), std::out_of_range);
    EXPECT_EQ(list.size(), 1u);
}

TEST(ListExtensionsTest, PickersFailOnAnEmptyList) {
    std::vector<int> empty;
    // Returns the error text, or "no error" if the pick succeeds. Another exception type escapes
    // and fails the test.
    auto message = [](auto&& pick) -> std::string {
        try {
            pick();
        } catch (const std::out_of_range& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { ListExtensions::GetFirstAndRemove(empty); }), "List is empty");
    EXPECT_EQ(message([&] { ListExtensions::GetLastAndRemove(empty); }), "List is empty");
    EXPECT_EQ(message([&] { ListExtensions::GetRandom(empty); }), "List is empty");
    EXPECT_EQ(message([&] { ListExtensions::GetRandomAndRemove(empty); }), "List is empty");
}

TEST(ListExtensionsTest, RandomPicksFollowTheSharedGenerator) {
    const std::vector<int> source{0, 1, 2, 3, 4, 5, 6, 7};
    engine::Random::Seed(42);
    std::vector<int> expected;
    {
        std::vector<int> scratch = source;
        std::vector<int> shuffled;
        // Builds the expected order by drawing an index from what remains and moving that element
        // over, with bounds 8, 7 and so on down to 1. Shuffle has to draw in the same sequence to
        // match, so changing its algorithm breaks this test even if the result is still random.
        while (!scratch.empty()) {
            const int index = engine::Random::Index(static_cast<int>(scratch.size()));
            shuffled.push_back(scratch[static_cast<std::size_t>(index)]);
            scratch.erase(scratch.begin() + index);
        }
        expected = shuffled;
    }
    // Rewinds the generator to the point where the expected order was drawn.
    engine::Random::Seed(42);
    std::vector<int> list = source;
    ListExtensions::Shuffle(list);
    EXPECT_EQ(list, expected);

    // Values equal their positions in source, so a picked value can index its own tally.
    std::vector<int> seen(source.size(), 0);
    for (int i = 0; i < 400; ++i)
        ++seen[static_cast<std::size_t>(ListExtensions::GetRandom(source))];
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int count) { return count > 0; }));

    std::vector<int> drawn = source;
    const int taken = ListExtensions::GetRandomAndRemove(drawn);
    EXPECT_EQ(drawn.size(), source.size() - 1);
    // The source has no duplicates, so a count of 0 proves that the returned element is the one
    // removed.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), taken), 0);
}

}  // namespace
}  // namespace AppCore
