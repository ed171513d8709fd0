/*
 * Checks that a type lookup by name takes the exact short name, without namespace and with its
 * case, and gives null for anything else.
 */
#include "appcore/utilities/type_utility.h"

#include <gtest/gtest.h>

#include "appcore/utilities/counter.h"

namespace AppCore {
namespace {

TEST(TypeUtilityTest, FindsRegisteredTypesByTheirShortName) {
    const engine::TypeInfo* counter = TypeUtility::GetTypeByName("Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->name, "AppCore::Counter");
    // Compares pointers: the lookup yields the registered record itself.
    EXPECT_EQ(counter, engine::TypeOf<Counter>());
    EXPECT_EQ(TypeUtility::GetTypeByName("AppCore::Counter"), nullptr);  // short names only
    EXPECT_EQ(TypeUtility::GetTypeByName("counter"), nullptr);
    EXPECT_EQ(TypeUtility::GetTypeByName("NoSuchType"), nullptr);
}

}  // namespace
}  // namespace AppCore
