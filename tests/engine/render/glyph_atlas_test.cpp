/*
 * Drives one small glyph atlas through packing, reuse of a cached glyph and a restart when the
 * page is full, then checks the upper limit on glyph size.
 */
#include "engine/render/glyph_atlas.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/font.h"
#include "support/fixed_step_options.h"

namespace {

TEST(GlyphAtlasTest, PacksGlyphsApartAndStartsOverWhenFull) {
    engine::Engine engine(velkar_test::FixedStepOptions());
    const std::shared_ptr<engine::ui::Font> font = engine::ui::Font::Default();
    engine::GlyphAtlas atlas(128);
    const auto a = atlas.Get(*font, 'A', 32.0f);
    const auto b = atlas.Get(*font, 'B', 32.0f);
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.height, 0);
    EXPECT_EQ(atlas.GlyphCount(), 2);
    // Being apart on one axis is enough: B starts to the right of A or in a later row.
    EXPECT_TRUE(a.uvMax.x <= b.uvMin.x || a.uvMax.y <= b.uvMin.y) << "glyphs do not overlap";
    // Some coverage landed inside A's cell.
    int covered = 0;
    for (int y = static_cast<int>(a.uvMin.y * 128); y < static_cast<int>(a.uvMax.y * 128); ++y)
        for (int x = static_cast<int>(a.uvMin.x * 128); x < static_cast<int>(a.uvMax.x * 128); ++x)
            covered += atlas.Pixels()[static_cast<std::size_t>(y) * 128 + x] > 128;
    EXPECT_GT(covered, 20);
    // 32.4 rounds to 32, so this finds the first A again.
    atlas.Get(*font, 'A', 32.4f);
    EXPECT_EQ(atlas.GlyphCount(), 2) << "sizes round to whole pixels";
    // Twenty-six letters at 60 pixels overflow a 128 pixel page.
    for (std::uint32_t cp = 'a'; cp <= 'z'; ++cp)
        atlas.Get(*font, cp, 60.0f);
    EXPECT_GE(atlas.Restarts(), 1);
    EXPECT_GT(atlas.GlyphCount(), 0);
    EXPECT_EQ(engine::GlyphAtlas::PixelSizeFor(1000.0f), 160);
}

}  // namespace
