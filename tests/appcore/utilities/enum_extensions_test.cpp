/*
 * Covers counting the members of a registered enum and the small conversions between bools,
 * integers, texts and enum values. Both the count and the name lookup rest on the registration
 * made with VELKAR_ENUM.
 */
#include "appcore/utilities/enum_extensions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "appcore/utilities/convert_extensions.h"

namespace AppCore {
namespace {

enum class Weather { Sunny, Rainy, Windy };
// Deliberately given no VELKAR_ENUM entry, so that counting its members ends the process.
enum class Unregistered { One };

}  // namespace
}  // namespace AppCore

// Placed at global scope with qualified names, which is why the namespaces are closed above and
// reopened below.
VELKAR_ENUM(AppCore::Weather, {{"Sunny", AppCore::Weather::Sunny},
                               {"Rainy", AppCore::Weather::Rainy},
                               {"Windy", AppCore::Weather::Windy}});

namespace AppCore {
namespace {

TEST(EnumExtensionsTest, CountsTheNamedMembersOfATypeOrOfAValuesType) {
    EXPECT_EQ(EnumExtensions::GetEnumElementsCount<Weather>(), 3);
    EXPECT_EQ(EnumExtensions::GetEnumElementsCount(Weather::Rainy), 3);
    // This style runs the death test in a freshly started process instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(EnumExtensions::GetEnumElementsCount<Unregistered>(), "is not registered");
}

TEST(ConvertExtensionsTest, BoolsAndNumbers) {
    EXPECT_EQ(ConvertExtensions::ToInt(true), 1);
    EXPECT_EQ(ConvertExtensions::ToInt(false), 0);
    EXPECT_TRUE(ConvertExtensions::ToBool(-3));
    EXPECT_TRUE(ConvertExtensions::ToBool(1));
    EXPECT_FALSE(ConvertExtensions::ToBool(0));
}

TEST(ConvertExtensionsTest, StringToEnumParsesExactMemberNames) {
    EXPECT_EQ(ConvertExtensions::StringToEnum<Weather>("Windy"), Weather::Windy);
    // Case matters, and an empty text is refused rather than mapped to the first member.
    EXPECT_THROW(ConvertExtensions::StringToEnum<Weather>("windy"), std::invalid_argument);
    EXPECT_THROW(ConvertExtensions::StringToEnum<Weather>(""), std::invalid_argument);
}

}  // namespace
}  // namespace AppCore
