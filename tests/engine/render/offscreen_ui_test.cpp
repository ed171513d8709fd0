// The UI drawn through the offscreen driver: what the player sees is where the UI's
// hit-testing looks.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_module.h"
#include "support/fixed_step_options.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

class OffscreenUiTest : public ::testing::Test {
protected:
    OffscreenUiTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    engine::Engine engine{velkar_test::FixedStepOptions()};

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

    static Vec2 Centre(Object& object) {
        Vec2 corners[4];
        EXPECT_TRUE(engine::ui::UiModule::Find()->ScreenCorners(object, corners)) << object.Name();
        return 0.25f * (corners[0] + corners[1] + corners[2] + corners[3]);
    }

    // A square sprite of `size` pixels: an opaque `inner` square in the middle of clear black,
    // as a drawing tool writes straight alpha.
    static std::shared_ptr<engine::ui::Sprite> SquareSprite(int size, int inner, std::array<int, 3> rgb) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 0);
        const int from = (size - inner) / 2;
        for (int y = from; y < from + inner; ++y) {
            for (int x = from; x < from + inner; ++x) {
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
                p[0] = static_cast<std::uint8_t>(rgb[0]);
                p[1] = static_cast<std::uint8_t>(rgb[1]);
                p[2] = static_cast<std::uint8_t>(rgb[2]);
                p[3] = 255;
            }
        }
        return std::make_shared<engine::ui::Sprite>(size, size, std::move(pixels));
    }
};

// Within two steps of eight bits per channel.
MATCHER_P(NearRgb, expected, "") {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(arg[c] - expected[c]) > 6) return false;
    }
    return true;
}

std::array<int, 3> Bytes(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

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

// The HUD over a running level: a camera is looking at the world (with its distance fog),
// and the screen canvas still shows exactly the colours it was given.
TEST_F(OffscreenUiTest, ScreenCanvasesShowTheirOwnColoursOverTheWorld) {
    engine::Window window({.width = 270, .height = 480, .vsync = false});
    Object& cameraObject = Object::Create("Camera");
    cameraObject.SetPosition({0, 0, -10});
    cameraObject.AddComponent<engine::Camera>();
    Object& canvasObject = Object::Create("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<engine::ui::Rect>();

    const Color green{0.27f, 0.78f, 0.43f, 1.0f};
    Object& button = Element(canvasObject, "Button", {0, 500}, {500, 200});
    button.AddComponent<engine::ui::Image>().SetColor(green);
    // A sprite's own colours, tinted white, with a soft edge where it meets its clear border.
    const std::array<int, 3> orange{250, 150, 30};
    Object& icon = Element(canvasObject, "Icon", {0, 100}, {480, 480});
    icon.AddComponent<engine::ui::Image>().SetSprite(SquareSprite(16, 8, orange));
    const Color red{0.9f, 0.1f, 0.1f, 1.0f};
    Object& title = Element(canvasObject, "Title", {0, -350}, {1000, 300});
    auto& text = title.AddComponent<engine::ui::TextLabel>();
    text.SetText("WIN");
    text.SetFontSize(240.0f);
    text.SetColor(red);
    // A result page's backdrop fading in: its own alpha times the page's.
    const Color dim{0.05f, 0.06f, 0.1f, 0.75f};
    Object& page = Element(canvasObject, "Page", {0, -700}, {1000, 300});
    page.AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.8f);
    Object& backdrop = Element(page, "Backdrop", {0, 0}, {1000, 300});
    backdrop.AddComponent<engine::ui::Image>().SetColor(dim);
    backdrop.SetActive(false);

    auto* render = engine::RenderModule::Current();
    engine.RunFrame();
    const int w = render->DrawableWidth(), h = render->DrawableHeight();
    const auto before = render->ReadPixels();
    backdrop.SetActive(true);
    engine.RunFrame();
    const auto pixels = render->ReadPixels();
    const auto world = At(before, w, h, Centre(backdrop));

    EXPECT_THAT(At(pixels, w, h, Centre(button)), NearRgb(Bytes(green)));
    const Vec2 iconCentre = Centre(icon);
    EXPECT_THAT(At(pixels, w, h, iconCentre), NearRgb(orange));
    // Across the sprite's edge every pixel lies between the sky and the sprite's colour: the
    // clear border's black never bleeds in as a dark rim.
    Vec2 corners[4];
    ASSERT_TRUE(engine::ui::UiModule::Find()->ScreenCorners(icon, corners));
    const auto sky = At(pixels, w, h, {corners[0].x + 2.0f, iconCentre.y});
    for (float x = corners[0].x + 2.0f; x < iconCentre.x; x += 1.0f) {
        const auto p = At(pixels, w, h, {x, iconCentre.y});
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_GE(p[c], std::min(sky[c], orange[c]) - 6) << "x " << x << " channel " << c;
    }
    int red_ = 0;
    ASSERT_TRUE(engine::ui::UiModule::Find()->ScreenCorners(title, corners));
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
            const auto p = At(pixels, w, h, {static_cast<float>(x), static_cast<float>(y)});
            if (p[0] > 200 && p[1] < 50 && p[2] < 50) ++red_;
        }
    }
    EXPECT_GT(red_, 50) << "the title's letters in their own red";
    // The backdrop darkens what is behind it by its alpha; it does not veil it in sky colour.
    const float a = dim.a * 0.8f;
    const std::array<int, 3> dimmed{
        static_cast<int>(std::lround(world[0] * (1.0f - a) + 255.0f * dim.r * a)),
        static_cast<int>(std::lround(world[1] * (1.0f - a) + 255.0f * dim.g * a)),
        static_cast<int>(std::lround(world[2] * (1.0f - a) + 255.0f * dim.b * a))};
    EXPECT_THAT(At(pixels, w, h, Centre(backdrop)), NearRgb(dimmed));
}

// The GPU copy of a sprite belongs to that sprite: one made after another was freed (and that
// may sit at its address) shows its own pixels.
TEST_F(OffscreenUiTest, ANewSpriteNeverShowsAFreedOnesPicture) {
    engine::Window window({.width = 270, .height = 480, .vsync = false});
    Object& canvasObject = Object::Create("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<engine::ui::Rect>();
    Object& icon = Element(canvasObject, "Icon", {0, 0}, {400, 400});
    auto& image = icon.AddComponent<engine::ui::Image>();
    auto* render = engine::RenderModule::Current();
    // Allocated apart from their counts, as a loader may, so a freed sprite's block is free
    // for the next one at once.
    auto make = [](std::array<int, 3> rgb) {
        std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if (i % 4 != 3) pixels[i] = static_cast<std::uint8_t>(rgb[i % 4]);
        return std::shared_ptr<engine::ui::Sprite>(new engine::ui::Sprite(2, 2, std::move(pixels)));
    };
    const std::array<std::array<int, 3>, 4> colours{
        {{220, 30, 30}, {30, 200, 60}, {40, 60, 230}, {240, 200, 20}}};
    for (const auto& rgb : colours) {
        image.SetSprite(make(rgb));
        engine.RunFrame();
        EXPECT_THAT(At(render->ReadPixels(), render->DrawableWidth(), render->DrawableHeight(), Centre(icon)),
                    NearRgb(rgb));
        image.SetSprite(nullptr);  // the only owner: the sprite is freed here
    }
}

// A HUD's labels over their plates, as enemies' level tags or buttons have them: letters and
// images of one texture go out together, and only a change of sprite starts a new call.
TEST_F(OffscreenUiTest, LettersAndImagesShareDrawCallsUntilTheSpriteChanges) {
    engine::Window window({.width = 270, .height = 480, .vsync = false});
    Object& canvasObject = Object::Create("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<engine::ui::Rect>();
    for (int i = 0; i < 8; ++i) {
        Object& plate = Element(canvasObject, "Plate", {0, 800.0f - 200.0f * i}, {600, 150});
        plate.AddComponent<engine::ui::Image>().SetColor(Color{0.2f, 0.3f + 0.05f * i, 0.8f, 1.0f});
        Object& label = Element(plate, "Label", {0, 0}, {600, 150});
        auto& text = label.AddComponent<engine::ui::TextLabel>();
        text.SetText("Lv" + std::to_string(i));
        text.SetFontSize(100.0f);
    }
    auto* render = engine::RenderModule::Current();
    engine.RunFrame();
    EXPECT_EQ(render->LastFrame().uiItems, 16);
    EXPECT_EQ(render->LastFrame().drawCalls, 1);

    Object& icon = Element(canvasObject, "Icon", {0, -900}, {100, 100});
    icon.AddComponent<engine::ui::Image>().SetSprite(SquareSprite(4, 4, {255, 200, 40}));
    Object& after = Element(canvasObject, "After", {300, -900}, {100, 100});
    after.AddComponent<engine::ui::Image>();
    engine.RunFrame();
    EXPECT_EQ(render->LastFrame().drawCalls, 3)
        << "the plates and labels, the icon, the plain image after it";
}

}  // namespace
