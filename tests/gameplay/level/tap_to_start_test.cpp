// The start of a run in the shipped level scene, pressed as a new player would: the settings
// button keeps its press to itself, any other press starts the run, and the start screen leaves
// even when the finger stays down to steer.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/ui/ui_module.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/player/player_movement.h"
#include "ui/pages/settings_panel.h"
#include "ui/pages/start_screen.h"

namespace {

using velkar_test::LevelFixture;

engine::Object& Tutorial() {
    auto* startScreen = engine::FindFirstActive<DaradEzivoduvora::UI::StartScreen>();
    if (!startScreen) throw std::logic_error("the level scene has no start screen");
    engine::Object* tutorial = startScreen->GetObject().Find("Tutorial");
    if (!tutorial) throw std::logic_error("the start screen has no tutorial hint");
    return *tutorial;
}

// The middle of an interface object on the screen.
engine::Vec2 CentreOf(const std::string& name) {
    auto* panel = engine::FindFirstActive<DaradEzivoduvora::UI::SettingsPanel>();
    engine::Object* object = panel ? panel->GetObject().Parent()->Find(name) : nullptr;
    engine::Vec2 corners[4];
    if (!object || !engine::ui::UiModule::Find()->ScreenCorners(*object, corners))
        throw std::logic_error(name + " is not on the screen");
    return (corners[0] + corners[2]) * 0.5f;
}

class StartControl : public ::testing::Test {
protected:
    StartControl() { game_.StartGame(); }
    LevelFixture game_{{.layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f)}};
};

TEST_F(StartControl, ThePressOnTheSettingsButtonOpensThePanelAndLeavesTheRunWaiting) {
    auto* panel = engine::FindFirstActive<DaradEzivoduvora::UI::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    game_.Press(CentreOf("SettingsButton"));
    game_.Frames(2);
    game_.Release();
    game_.Frames(30);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FALSE(game_.Movement().MovementEnabled);
    EXPECT_TRUE(Tutorial().ActiveSelf());
    EXPECT_TRUE(game_.Progressions().empty());

    game_.Press({540, 700});  // on the road, away from the interface's controls
    game_.Frames(1);
    EXPECT_TRUE(game_.Movement().MovementEnabled);
    EXPECT_EQ(game_.Progressions(), std::vector<std::string>{"level_0:start"});
}

TEST_F(StartControl, APressThatStaysDownToSteerStartsTheRunAndSendsTheStartScreenAway) {
    game_.Press({540, 700});
    game_.Frames(1);
    EXPECT_TRUE(game_.Movement().MovementEnabled);
    for (int frame = 0; frame < 70; ++frame) {
        game_.Move({frame % 40 < 20 ? 700.0f : 380.0f, 700});
        game_.Frames(1);
    }
    // The hint slides away for a second and is gone while the finger is still down.
    EXPECT_FALSE(Tutorial().ActiveSelf());
    game_.Release();
    game_.Frames(1);
    EXPECT_FALSE(Tutorial().ActiveSelf());
    EXPECT_EQ(game_.Progressions(), std::vector<std::string>{"level_0:start"});
}

}  // namespace
