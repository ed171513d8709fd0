/*
 * Checks a flag test that succeeds when all bits of the flag are present in the value, over
 * several integer widths.
 */
#include "appcore/utilities/flag_extensions.h"

#include <gtest/gtest.h>

namespace AppCore {
namespace {

TEST(FlagExtensionsTest, EveryCheckedBitMustBeSet) {
    EXPECT_TRUE(FlagExtensions::HasFlag(std::uint8_t{0b0110}, std::uint8_t{0b0100}));
    // 0110 & 0101 is 0100, not the full flag, so one shared bit is not enough.
    EXPECT_FALSE(FlagExtensions::HasFlag(std::uint8_t{0b0110}, std::uint8_t{0b0101}));
    // A flag of zero asks for no bits and therefore counts as set.
    EXPECT_TRUE(FlagExtensions::HasFlag(std::uint8_t{0b0110}, std::uint8_t{0}));
    EXPECT_TRUE(FlagExtensions::HasFlag(std::int16_t{0b0110}, std::int16_t{0b0110}));
    EXPECT_FALSE(FlagExtensions::HasFlag(std::int16_t{0b0110}, std::int16_t{0b1000}));
    EXPECT_TRUE(FlagExtensions::HasFlag(0b0110, 0b0010));
    EXPECT_FALSE(FlagExtensions::HasFlag(0b0110, 0b0101));
    // Bit 40 would be lost if the operands were narrowed to 32 bits.
    EXPECT_TRUE(FlagExtensions::HasFlag(std::int64_t{1} << 40 | 1, std::int64_t{1} << 40));
    EXPECT_FALSE(FlagExtensions::HasFlag(std::int64_t{1}, std::int64_t{1} << 40));
    EXPECT_TRUE(FlagExtensions::HasFlag(std::int32_t{-1}, std::int32_t{0x7F00}));
}

}  // namespace
}  // namespace AppCore
