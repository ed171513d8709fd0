// The UI drawn through the offscreen driver: what the player sees is where the UI's
// hit-testing looks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_module.h"
#include "engine/render/render_test_options.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_module.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

class OffscreenUiTest : public ::testing::Test {
protected:
    OffscreenUiTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    engine::Engine engine{TestOptions()};

    static Object& Element(Object& parent, const char* name, Vec2 position, Vec2 size) {
        Object& object = Object::Create(name, parent);
        auto& rect = object.AddComponent<engine::ui::Rect>();
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }

    static std::array<int, 3> At(const std::vector<std::uint8_t>& pixels, int width, int height,
                                 Vec2 screen) {
        const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

TEST_F(OffscreenUiTest, ImagesAndFillsShowWhereTheyAreHit) {
    engine::Window window({.width = 270, .height = 480, .vsync = false});
    Object& canvasObject = Object::Create("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<engine::ui::Rect>();
    Object& button = Element(canvasObject, "Button", {0, 300}, {500, 200});
    button.AddComponent<engine::ui::Image>().SetColor(Color{1.0f, 0.2f, 0.2f, 1.0f});
    Object& bar = Element(canvasObject, "Bar", {0, -300}, {800, 100});
    auto& fill = bar.AddComponent<engine::ui::Image>();
    fill.SetColor(Color{0.1f, 0.3f, 1.0f, 1.0f});
    fill.SetImageType(engine::ui::ImageType::Filled);
    fill.SetFillAmount(0.5f);
    Object& title = Element(canvasObject, "Title", {0, 0}, {1000, 300});
    auto& text = title.AddComponent<engine::ui::TextLabel>();
    text.SetText("LEVEL 3");
    text.SetFontSize(200.0f);
    text.SetColor(Color{0.0f, 0.6f, 0.0f, 1.0f});

    engine.RunFrame();
    auto* render = engine::RenderModule::Current();
    auto* ui = engine::ui::UiModule::Find();
    ASSERT_NE(ui, nullptr);
    const int w = render->DrawableWidth(), h = render->DrawableHeight();
    const auto pixels = render->ReadPixels();
    EXPECT_EQ(render->LastFrame().uiItems, 3);

    Vec2 corners[4];
    ASSERT_TRUE(ui->ScreenCorners(button, corners));
    const Vec2 centre = 0.25f * (corners[0] + corners[1] + corners[2] + corners[3]);
    EXPECT_EQ(ui->HitTest(centre), &button) << "a click at the drawn centre hits the button";
    const auto red = At(pixels, w, h, centre);
    EXPECT_GT(red[0], 220);
    EXPECT_LT(red[1], 80);

    ASSERT_TRUE(ui->ScreenCorners(bar, corners));
    const Vec2 left = corners[0] + (corners[2] - corners[0]) * Vec2(0.25f, 0.5f);
    const Vec2 right = corners[0] + (corners[2] - corners[0]) * Vec2(0.75f, 0.5f);
    EXPECT_GT(At(pixels, w, h, left)[2], 220) << "the filled half";
    EXPECT_LT(At(pixels, w, h, left)[0], 60);
    EXPECT_GT(At(pixels, w, h, right)[0], 150) << "the empty half shows the background";

    // The title's letters: some of its pixels are its green.
    ASSERT_TRUE(ui->ScreenCorners(title, corners));
    int green = 0;
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
            const auto p = At(pixels, w, h, {static_cast<float>(x), static_cast<float>(y)});
            if (p[1] > 120 && p[0] < 60 && p[2] < 60) ++green;
        }
    }
    EXPECT_GT(green, 50);
    if (const char* keep = std::getenv("VELKAR_KEEP_TEST_PICTURES")) {
        std::string error;
        EXPECT_TRUE(render->SaveScreenshot(std::string(keep) + "/ui.png", error)) << error;
    }
}

}  // namespace
