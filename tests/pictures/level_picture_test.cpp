// The shipped level scene drawn through the offscreen driver, as a player first sees it: the
// road and the player in the world, the HUD's sprites in their own colours, and the win page
// over a dimmed world with its title and button in theirs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/window.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_module.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"
#include "support/fixed_step_options.h"
#include "support/temp_content.h"
#include "ui/pages/base_page.h"

namespace {

using engine::Object;
using engine::Vec2;
using Rgb = std::array<int, 3>;

MATCHER_P2(NearRgb, expected, tolerance, "") {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(arg[c] - expected[c]) > tolerance) return false;
    }
    return true;
}

class LevelPicture : public ::testing::Test {
protected:
    LevelPicture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::log::SetConsoleLevel(engine::LogLevel::Error);
    }

    engine::EngineOptions Options() const {
        engine::EngineOptions options = velkar_test::FixedStepOptions({.data = data_.Dir()});
        options.settings["audio"] = "virtual";
        return options;
    }

    // Starts the game and waits on the level's start screen.
    void StartLevel() {
        engine_.LoadScene("InitScene");
        for (int frame = 0; frame < 600 && !Velkar::LevelManager::Instance.Get(); ++frame)
            engine_.RunFrame();
        ASSERT_NE(Velkar::LevelManager::Instance.Get(), nullptr) << "the level scene never started";
        Frames(10);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.RunFrame();
        pixels_ = engine::RenderModule::Current()->ReadPixels();
    }

    Object& Find(const std::string& path) {
        Object* object = engine_.ActiveScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : engine_.ActiveScene().Root(0);
    }

    // A pixel of the last frame (or of an earlier one's copy).
    Rgb At(Vec2 screen, const std::vector<std::uint8_t>* frame = nullptr) const {
        const std::vector<std::uint8_t>& pixels = frame ? *frame : pixels_;
        const auto* render = engine::RenderModule::Current();
        const int w = render->DrawableWidth(), h = render->DrawableHeight();
        const int x = std::clamp(static_cast<int>(screen.x), 0, w - 1);
        const int y = std::clamp(h - 1 - static_cast<int>(screen.y), 0, h - 1);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // Where the point (u, v) of an element's rectangle (0..1 from its bottom-left) is drawn.
    static Vec2 ScreenAt(Object& element, float u, float v) {
        Vec2 c[4];
        EXPECT_TRUE(engine::ui::UiModule::Find()->ScreenCorners(element, c)) << element.Name();
        return c[0] + (c[1] - c[0]) * u + (c[3] - c[0]) * v;
    }

    // The colour an image should show at (u, v): its sprite's texel there times its colour.
    static Rgb Expected(Object& element, float u, float v) {
        auto* image = element.GetComponent<engine::ui::Image>();
        EXPECT_NE(image, nullptr) << element.Name();
        if (!image) return {};
        const engine::Color tint = image->GetColor();
        Rgb out{static_cast<int>(255 * tint.r), static_cast<int>(255 * tint.g),
                static_cast<int>(255 * tint.b)};
        if (const auto& sprite = image->GetSprite()) {
            const int x = std::clamp(static_cast<int>(u * sprite->Width()), 0, sprite->Width() - 1);
            const int y =
                std::clamp(static_cast<int>((1.0f - v) * sprite->Height()), 0, sprite->Height() - 1);
            const std::uint8_t* p =
                &sprite->Pixels()[(static_cast<std::size_t>(y) * sprite->Width() + x) * 4];
            EXPECT_EQ(p[3], 255) << element.Name() << " is not opaque where the test looks";
            for (std::size_t c = 0; c < 3; ++c)
                out[c] = static_cast<int>(std::lround(p[c] * std::array{tint.r, tint.g, tint.b}[c]));
        }
        return out;
    }

    // Pixels of an element's rectangle within `tolerance` of `colour`.
    int Count(Object& element, Rgb colour, int tolerance) const {
        Vec2 c[4];
        EXPECT_TRUE(engine::ui::UiModule::Find()->ScreenCorners(element, c));
        int found = 0;
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y) {
            for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x) {
                const Rgb p = At({static_cast<float>(x), static_cast<float>(y)});
                bool near = true;
                for (std::size_t k = 0; k < 3; ++k)
                    near = near && std::abs(p[k] - colour[k]) <= tolerance;
                found += near ? 1 : 0;
            }
        }
        return found;
    }

    void KeepPicture(const std::string& name) const {
        if (const char* keep = std::getenv("VELKAR_KEEP_TEST_PICTURES")) {
            std::string error;
            EXPECT_TRUE(
                engine::RenderModule::Current()->SaveScreenshot(std::string(keep) + "/" + name, error))
                << error;
        }
    }

    velkar_test::TempContent data_;
    engine::Engine engine_{Options()};
    engine::Window window_{{.width = 450, .height = 800, .vsync = false}};
    std::vector<std::uint8_t> pixels_;
};

Rgb Bytes(const engine::Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

TEST_F(LevelPicture, TheStartShowsTheRoadThePlayerAndTheHudInTheirColours) {
    StartLevel();
    KeepPicture("level_start.png");

    // The world: the player's body in front of the road, seen by the level's camera.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    Object& player = Velkar::LevelManager::Instance->Player()->GetObject();
    const engine::Vec3 body = camera->WorldToScreenPoint(player.Position() + engine::Vec3(0, 0.8f, 0));
    const Rgb blue = At({body.x, body.y});
    EXPECT_GT(blue[2], blue[0] + 60) << "the player's blue";
    const engine::Vec3 road = camera->WorldToScreenPoint(player.Position() + player.Forward() * 12.0f);
    const Rgb asphalt = At({road.x, road.y});
    EXPECT_LT(std::max({asphalt[0], asphalt[1], asphalt[2]}), 150) << "the road's dark asphalt";
    EXPECT_LE(asphalt[1], asphalt[2]) << "not the grass";

    // The player's shadow on the road just behind its feet, against the open road beside it.
    const engine::Vec3 feet = player.Position() - player.Forward() * 0.4f;
    const engine::Vec3 shaded = camera->WorldToScreenPoint(feet);
    const engine::Vec3 open = camera->WorldToScreenPoint(feet + player.Right() * 1.6f);
    const Rgb inShadow = At({shaded.x, shaded.y}), inLight = At({open.x, open.y});
    EXPECT_LT(inShadow[0] + inShadow[1] + inShadow[2] + 45, inLight[0] + inLight[1] + inLight[2])
        << "the shadow under the player";

    // Scenery beside the road: the nearest pine in view shows its dark blue-green needles, which
    // neither the grass (more red than blue) nor the road (as much blue as green) has.
    Object* nearest = nullptr;
    for (Object* piece : Find("Level 1/Scenery/Pieces").Children()) {
        if (piece->Name().find("Pine") == std::string::npos) continue;
        const engine::Vec3 screen = camera->WorldToScreenPoint(piece->Position());
        if (screen.z <= 0 || screen.x < 0 || screen.x > 450 || screen.y < 0 || screen.y > 800) continue;
        if (!nearest || glm::length(piece->Position() - player.Position()) <
                            glm::length(nearest->Position() - player.Position()))
            nearest = piece;
    }
    ASSERT_NE(nearest, nullptr) << "no pine in view";
    const engine::Vec3 crown =
        camera->WorldToScreenPoint(nearest->Position() + engine::Vec3(0, 1.3f * nearest->LocalScale().y, 0));
    const Rgb needles = At({crown.x, crown.y});
    EXPECT_GT(needles[1], needles[2] + 25) << nearest->Name();
    EXPECT_GT(needles[2], needles[0]) << nearest->Name();

    // The HUD: the settings button's dark disc (seen through the gear's hole) and the coin's
    // gold, as their sprites have them.
    struct Probe {
        const char* path;
        float u, v;
    };
    for (const Probe& probe :
         {Probe{"HUDCanvas/SettingsButton", 0.5f, 0.5f}, Probe{"HUDCanvas/SettingsButton", 0.5f, 0.08f},
          Probe{"HUDCanvas/Coins/CoinIcon", 0.25f, 0.5f}, Probe{"HUDCanvas/Coins/CoinIcon", 0.75f, 0.5f}}) {
        Object& element = Find(probe.path);
        EXPECT_THAT(At(ScreenAt(element, probe.u, probe.v)), NearRgb(Expected(element, probe.u, probe.v), 12))
            << probe.path << " at " << probe.u << ", " << probe.v;
    }

    // The coin count: white letters in a dark rim, readable over the sky.
    Object& money = Find("HUDCanvas/Coins/MoneyText");
    EXPECT_GT(Count(money, Bytes(money.GetComponent<engine::ui::TextLabel>()->GetColor()), 12), 40)
        << "letters";
    EXPECT_GT(Count(money, {15, 18, 36}, 25), 40) << "their outline";
}

TEST_F(LevelPicture, TheWinPageDimsTheWorldAndShowsSolidColours) {
    StartLevel();
    const std::vector<std::uint8_t> before = pixels_;

    Find("HUDCanvas/StartScreen").SetActive(false);
    auto* page = Find("HUDCanvas/WinPage").GetComponent<DaradEzivoduvora::UI::BasePage>();
    ASSERT_NE(page, nullptr);
    page->Show();
    Frames(static_cast<int>(std::ceil(page->FadeDuration() * 60.0f)) + 30);
    KeepPicture("level_win.png");

    // A spot of the world away from the page's texts, before and under the page.
    Object& dim = Find("HUDCanvas/WinPage/Dim");
    const Vec2 spot = ScreenAt(dim, 0.06f, 0.45f);
    const Rgb world = At(spot, &before);
    const Rgb under = At(spot);

    const engine::Color backdrop = dim.GetComponent<engine::ui::Image>()->GetColor();
    const Rgb dimmed{
        static_cast<int>(std::lround(world[0] * (1 - backdrop.a) + 255 * backdrop.r * backdrop.a)),
        static_cast<int>(std::lround(world[1] * (1 - backdrop.a) + 255 * backdrop.g * backdrop.a)),
        static_cast<int>(std::lround(world[2] * (1 - backdrop.a) + 255 * backdrop.b * backdrop.a))};
    EXPECT_THAT(under, NearRgb(dimmed, 10)) << "the world dimmed by the backdrop";

    Object& button = Find("HUDCanvas/WinPage/NextButton");
    EXPECT_THAT(At(ScreenAt(button, 0.12f, 0.5f)), NearRgb(Expected(button, 0.12f, 0.5f), 12));
    Object& title = Find("HUDCanvas/WinPage/Title");
    const Rgb gold = Bytes(title.GetComponent<engine::ui::TextLabel>()->GetColor());
    EXPECT_GT(Count(title, gold, 12), 300) << "the title's letters in their gold";
    Object& star = Find("HUDCanvas/WinPage/Stars/Star2");
    EXPECT_THAT(At(ScreenAt(star, 0.5f, 0.5f)), NearRgb(Expected(star, 0.5f, 0.5f), 12));
}

}  // namespace
