/*
 * Checks the color helpers in both directions: alpha replaced in place or on a copy, channels
 * written as hex text, and hex text parsed back to bytes. Text written from a color leaves alpha
 * out, while parsing accepts an optional fourth byte and otherwise yields 255.
 */
#include "appcore/utilities/color_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace AppCore {
namespace {

TEST(ColorExtensionsTest, AlphaInPlaceOrOnACopy) {
    engine::Color color = engine::Color::Red();
    const engine::Color copy = ColorExtensions::GetWithAlpha(color, 0.25f);
    EXPECT_EQ(copy, (engine::Color{1.0f, 0.0f, 0.0f, 0.25f}));
    EXPECT_EQ(color.a, 1.0f);
    ColorExtensions::SetAlpha(color, 0.5f);
    EXPECT_EQ(color.a, 0.5f);
}

TEST(ColorExtensionsTest, ToHexGivesSixUpperCaseDigits) {
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color::Red()), "FF0000");
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color{0.5f, 0.5f, 0.5f, 1.0f}), "808080");   // 127.5 to even 128
    // The blue channel shows the scaling: 0.2 × 255 = 51, which is 33 in hex. Alpha 0 leaves no
    // trace in the text.
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color{2.0f, -1.0f, 0.2f, 0.0f}), "FF0033");  // clamped
    // A NaN channel has no byte of its own; it reads as 0 rather than whatever the conversion leaves.
    EXPECT_EQ(ColorExtensions::ToHex(engine::Color{std::nanf(""), 0.5f, 1.0f, 1.0f}), "0080FF");
    EXPECT_EQ(ColorExtensions::ToHex(Color32{10, 171, 255, 0}), "0AABFF");
}

TEST(ColorExtensionsTest, ToColorParsesHexTexts) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Markers are stripped even when several are mixed, as in "#0x#10ff20". A lone seventh digit
    // is ignored, so alpha stays 255; eight digits make 44 the alpha, 68.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0, 255}},    {"0x11223344", {17, 34, 51, 68}},
        {"abcdef", {171, 205, 239, 255}},   {"AbCdEf1", {171, 205, 239, 255}},
        {"#0x#10ff20", {16, 255, 32, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorExtensions::ToColor(c.text), c.expected) << c.text;
    }
}

TEST(ColorExtensionsTest, ToColorRefusesShortOrNonHexTexts) {
    EXPECT_THROW(ColorExtensions::ToColor("#FFF"), std::out_of_range);
    // Six characters as written, but too few remain once the markers are gone.
    EXPECT_THROW(ColorExtensions::ToColor("0x0x0x"), std::out_of_range);
    EXPECT_THROW(ColorExtensions::ToColor("GG0000"), std::invalid_argument);
    EXPECT_THROW(ColorExtensions::ToColor("FF00FFZZ"), std::invalid_argument);
}

}  // namespace
}  // namespace AppCore
