// Sprites read their header when loaded and decode their pixels when first drawn.
#include "engine/ui/sprite.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/temp_content.h"

namespace {

using velkar_test::TempContent;

// Width and height differ, so a decoder that swapped them could not pass the size checks.
constexpr int kWidth = 5;
constexpr int kHeight = 3;

// Byte i holds i * 7 + 1 cut to eight bits, so all 60 bytes differ: the first is 1, and the last,
// at i = 59, is 414 - 256 = 158. A swapped channel or a shifted row therefore changes the
// comparison. Alpha varies as well.
std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return rgba;
}

// The writer hands its output to a callback along with the address of png. The lambda captures
// nothing, because the library takes a plain function pointer. The last argument is the row
// stride, 5 * 4 = 20 bytes.
std::string PngOf(const std::vector<std::uint8_t>& rgba) {
    std::string png;
    stbi_write_png_to_func(
        [](void* into, void* data, int size) {
            static_cast<std::string*>(into)->append(static_cast<char*>(data), size);
        },
        &png, kWidth, kHeight, 4, rgba.data(), kWidth * 4);
    return png;
}

// The same file with its compressed pixels overwritten: the header and every chunk's length
// stay as they were, so only decoding finds the damage.
std::string WithDamagedPixels(std::string png) {
    // A PNG chunk is a four-byte big-endian length, a four-byte name, then the data. The byte
    // before the name is the lowest byte of the length, which is the whole length only while the
    // data stays under 256 bytes, as it does for this tiny picture.
    const std::size_t chunk = png.find("IDAT");
    const auto length = static_cast<std::size_t>(static_cast<unsigned char>(png[chunk - 1]));
    // Skips the four letters of the name, so the chunk is still recognised and just its data is
    // spoiled.
    std::fill_n(png.begin() + static_cast<std::ptrdiff_t>(chunk + 4), length, '\xff');
    return png;
}

TEST(Sprite, PixelsAreDecodedWhenFirstAskedFor) {
    TempContent content;
    content.Write("sprites/good.png", PngOf(Picture()));
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    auto sprite = engine.Load<engine::ui::Sprite>("sprites/good");
    EXPECT_EQ(sprite->Width(), kWidth);
    EXPECT_EQ(sprite->Height(), kHeight);
    EXPECT_EQ(sprite->Pixels(), Picture());
    // The second call must give the same bytes as the one that decoded them.
    EXPECT_EQ(sprite->Pixels(), Picture());
}

TEST(Sprite, DamageFoundWhenDecodingDrawsNothingAndNamesTheFileOnce) {
    TempContent content;
    content.Write("sprites/damaged.png", WithDamagedPixels(PngOf(Picture())));
    engine::LogCapture log;
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    auto sprite = engine.Load<engine::ui::Sprite>("sprites/damaged");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(sprite->Width(), kWidth);
    EXPECT_EQ(sprite->Height(), kHeight);

    const std::vector<std::uint8_t>& pixels = sprite->Pixels();
    // The buffer keeps its full size of 5 * 3 * 4 = 60 bytes, all zero, so code that draws it can
    // still index by width and height.
    EXPECT_EQ(pixels, std::vector<std::uint8_t>(kWidth * kHeight * 4, 0));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "damaged.png"), 1);
    // Asking again must not add a second message for the same file.
    sprite->Pixels();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "damaged.png"), 1);
}

// What the header shows to be wrong is still refused at load, naming the file.
TEST(Sprite, FileThatIsNoImageIsRefusedAtLoad) {
    TempContent content;
    content.Write("sprites/text.png", "not a picture at all");
    std::string png = PngOf(Picture());
    // Eight bytes of signature, four of length and four of chunk name come first, so byte 16 is
    // the highest byte of the big-endian width: 0x7f000005 in place of 5.
    png[16] = '\x7f';  // a width of about two billion
    content.Write("sprites/huge.png", png);
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    for (const char* path : {"sprites/text", "sprites/huge"}) {
        try {
            engine.Load<engine::ui::Sprite>(path);
            // Reached only when the load did not throw.
            ADD_FAILURE() << path << " loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

// Every sprite the game ships decodes whole: damage found only when a sprite is first drawn
// would otherwise show as a blank in play.
TEST(Sprite, ShippedSpritesDecode) {
    engine::LogCapture log;
    engine::Engine engine({.fixedStep = 1.0 / 60});
    const std::filesystem::path folder = std::filesystem::path(engine.ContentPath("sprites"));
    std::size_t decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        // The stem drops the extension, since sprites are loaded by a name without it.
        const std::string path = "sprites/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto sprite = engine.Load<engine::ui::Sprite>(path);
        ASSERT_GT(sprite->Width(), 0);
        ASSERT_GT(sprite->Height(), 0);
        const std::vector<std::uint8_t>& pixels = sprite->Pixels();
        EXPECT_EQ(pixels.size(), static_cast<std::size_t>(sprite->Width()) * sprite->Height() * 4);
        // A failed decode also yields a buffer of the right size, but all zero, so the size check
        // alone would not notice it.
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v != 0; }))
            << "blank";
        ++decoded;
    }
    // Keeps the test from passing on an empty or wrong folder, where the loop would check nothing.
    EXPECT_GT(decoded, 10u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

}  // namespace
