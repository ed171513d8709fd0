// The UI's triangles as the renderer receives them, without GL: what each fill covers, where
// its texture is sampled, and which items share a draw call.
#include "engine/render/ui_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "support/fixed_step_options.h"

namespace {

using engine::UiGeometry;
using engine::Vec2;
using engine::ui::FillMethod;
using engine::ui::ImageType;
using engine::ui::UiDrawItem;

// An image over the local rectangle (0,0)-(2,2), drawn where it is (identity transform).
UiDrawItem Image(ImageType type, FillMethod method, int origin, float amount) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Image;
    item.min = Vec2(0.0f);
    item.max = Vec2(2.0f);
    item.imageType = type;
    item.fillMethod = method;
    item.fillOrigin = origin;
    item.fillAmount = amount;
    return item;
}

struct Coverage {
    float area = 0.0f;  // as a share of the rectangle's
    Vec2 centroid{0.0f};
};

Coverage Covered(const std::vector<engine::LooseVertex>& vertices) {
    Coverage c;
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vec2 a(vertices[i].position), b(vertices[i + 1].position), d(vertices[i + 2].position);
        const float twice = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
        area += 0.5f * twice;
        c.centroid += 0.5f * twice * (a + b + d) / 3.0f;
    }
    c.area = area / 4.0f;
    if (area > 0.0f) c.centroid /= area;
    return c;
}

TEST(UiGeometry, EachFillCoversItsShareFromItsOriginAndSamplesTheSpriteWhereItLies) {
    struct Case {
        const char* name;
        ImageType type;
        FillMethod method;
        int origin;
        float amount;
        float area;
        Vec2 centroid;
    };
    const Case cases[] = {
        {"simple ignores the amount", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, 1.0f, {1, 1}},
        {"horizontal from the left", ImageType::Filled, FillMethod::Horizontal, 0, 0.3f, 0.3f, {0.3f, 1}},
        {"horizontal from the right", ImageType::Filled, FillMethod::Horizontal, 1, 0.3f, 0.3f, {1.7f, 1}},
        {"vertical from the bottom", ImageType::Filled, FillMethod::Vertical, 0, 0.3f, 0.3f, {1, 0.3f}},
        {"vertical from the top", ImageType::Filled, FillMethod::Vertical, 1, 0.3f, 0.3f, {1, 1.7f}},
        {"full", ImageType::Filled, FillMethod::Radial360, 0, 1.0f, 1.0f, {1, 1}},
        {"over full clamps", ImageType::Filled, FillMethod::Horizontal, 0, 1.5f, 1.0f, {1, 1}},
        {"empty", ImageType::Filled, FillMethod::Horizontal, 0, 0.0f, 0.0f, {0, 0}},
        {"below empty clamps", ImageType::Filled, FillMethod::Radial360, 0, -1.0f, 0.0f, {0, 0}},
        // Clockwise quarter turns: from the top through the right, from the right down, ...
        {"radial from the top", ImageType::Filled, FillMethod::Radial360, 0, 0.25f, 0.25f, {1.5f, 1.5f}},
        {"radial from the right", ImageType::Filled, FillMethod::Radial360, 1, 0.25f, 0.25f, {1.5f, 0.5f}},
        {"radial from the bottom", ImageType::Filled, FillMethod::Radial360, 2, 0.25f, 0.25f, {0.5f, 0.5f}},
        {"radial from the left", ImageType::Filled, FillMethod::Radial360, 3, 0.25f, 0.25f, {0.5f, 1.5f}},
        {"radial half", ImageType::Filled, FillMethod::Radial360, 0, 0.5f, 0.5f, {1.5f, 1}},
        // A sweep to the first corner: one eighth of the square, a triangle of the top right.
        {"radial to a corner",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         0.125f,
         0.125f,
         {4 / 3.0f, 5 / 3.0f}},
        {"radial over full", ImageType::Filled, FillMethod::Radial360, 2, 3.0f, 1.0f, {1, 1}},
    };
    engine::GlyphAtlas atlas(64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiGeometry geometry;
        geometry.Build({Image(c.type, c.method, c.origin, c.amount)}, atlas, false);
        const std::vector<engine::LooseVertex>& vertices = geometry.Vertices();
        ASSERT_EQ(vertices.size() % 3, 0u);
        const Coverage covered = Covered(vertices);
        EXPECT_NEAR(covered.area, c.area, 1e-3f);
        if (c.area > 0.0f) {
            EXPECT_NEAR(covered.centroid.x, c.centroid.x, 2e-3f);
            EXPECT_NEAR(covered.centroid.y, c.centroid.y, 2e-3f);
        }
        for (const engine::LooseVertex& v : vertices) {
            // Inside the rectangle, sampled at the same place of the sprite (rows from the top).
            EXPECT_GE(v.position.x, -1e-4f);
            EXPECT_LE(v.position.x, 2.0f + 1e-4f);
            EXPECT_NEAR(v.uv.x, v.position.x / 2.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, 1.0f - v.position.y / 2.0f, 1e-5f);
            EXPECT_EQ(v.glyph, 0.0f);
        }
        EXPECT_EQ(geometry.ItemCount(), 1) << "an empty fill still counts as drawn";
    }
}

TEST(UiGeometry, ItemsShareARunWhileTheirSpaceAndSpriteDoAndLettersJoinAnyRun) {
    engine::Engine engine(velkar_test::FixedStepOptions());
    auto red = std::make_shared<engine::ui::Sprite>(1, 1, std::vector<std::uint8_t>{255, 0, 0, 255});
    auto blue = std::make_shared<engine::ui::Sprite>(1, 1, std::vector<std::uint8_t>{0, 0, 255, 255});
    auto image = [](std::shared_ptr<engine::ui::Sprite> sprite, bool world = false) {
        UiDrawItem item = Image(ImageType::Simple, FillMethod::Horizontal, 0, 1.0f);
        item.sprite = std::move(sprite);
        item.worldSpace = world;
        return item;
    };
    UiDrawItem text;
    text.kind = UiDrawItem::Kind::Text;
    text.max = Vec2(200.0f, 50.0f);
    text.text = "Hi";
    text.fontSize = 20.0f;
    text.font = engine::ui::Font::Default();
    UiDrawItem clear = image(blue);
    clear.color.a = 0.0f;
    UiDrawItem flat = image(red);
    flat.transform.linear = glm::mat2(0.0f);
    UiDrawItem empty = Image(ImageType::Filled, FillMethod::Horizontal, 0, 0.0f);
    empty.sprite = blue;

    std::vector<UiDrawItem> items = {
        text,              // letters open the first run ...
        image(red),        // ... which the first image then gives its sprite
        image(red),        // same sprite: same run
        text,              // letters join it
        clear,             // left out: invisible
        flat,              // left out: no area
        image(red, true),  // left out: no camera for world canvases
        image(blue),       // another sprite: a run of its own
        empty,             // same sprite, nothing drawn
        image({}),         // no sprite: plain white, another run
        image(red),
    };
    engine::GlyphAtlas atlas(256);
    UiGeometry geometry;
    geometry.Build(items, atlas, false);
    EXPECT_EQ(geometry.ItemCount(), 8);

    const std::vector<UiGeometry::Run>& runs = geometry.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].sprite, red);
    EXPECT_EQ(runs[1].sprite, blue);
    EXPECT_TRUE(runs[2].image);
    EXPECT_EQ(runs[2].sprite, nullptr);
    EXPECT_EQ(runs[3].sprite, red);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, runs[i - 1].first + runs[i - 1].count) << "runs follow each other";
        EXPECT_EQ(runs[i].count, 6u) << "one quad";
    }
    const std::size_t letters = runs[0].count - 12;
    EXPECT_EQ(letters, 2 * 2 * 6u) << "two letters twice";
    int glyphVertices = 0;
    for (const engine::LooseVertex& v : geometry.Vertices())
        glyphVertices += v.glyph == 1.0f ? 1 : 0;
    EXPECT_EQ(static_cast<std::size_t>(glyphVertices), letters);

    // With a camera, the world canvas's image comes in, in a run of its own space.
    geometry.Build(items, atlas, true);
    ASSERT_EQ(geometry.Runs().size(), 5u);
    EXPECT_TRUE(geometry.Runs()[1].world);
    EXPECT_FALSE(geometry.Runs()[2].world);
    EXPECT_EQ(geometry.Runs()[2].sprite, blue);
}

}  // namespace
