// The result pages of the shipped level scene, driven through the level manager's events and
// clicked through the pointer as a person would.
#include <gtest/gtest.h>

#include <string>

#include "appcore/foundation/time_manager.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/results/canvas_manager.h"

namespace {

// Looks up a path below the canvas manager's object, and gives null when no manager is active. It
// also finds pages that are switched off, which the tests rely on to see them before they open.
engine::Object* Find(const std::string& name) {
    auto* manager = engine::FindFirstActive<Velkar::CanvasManager>();
    if (!manager) return nullptr;
    return manager->GetObject().Find(name);
}

// Returns the path in the text when the label is missing, so a failed comparison names what was
// not found instead of crashing.
std::string Text(const std::string& path) {
    engine::Object* object = Find(path);
    auto* label = object ? object->GetComponent<engine::ui::TextLabel>() : nullptr;
    return label ? label->Text() : "<missing " + path + ">";
}

TEST(ResultPagesTest, AWinPopsThreeObjectsThenCountsTheMultipliedCoins) {
    velkar_test::LevelFixture game({.layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f)});
    game.StartGame();
    Velkar::LevelManager& manager = game.Manager();
    // The multiplier and the coins are set before OnWin is raised, because the page takes them
    // from the manager: 7 * 1.5 = 10.5.
    manager.MoneyMultiplier = 1.5f;
    manager.EarnedMoneys = 7;
    manager.OnWin.Raise();

    // The multiplier is written while the event is being raised, before another frame runs, and
    // the count starts at zero.
    EXPECT_EQ(Text("WinPage/Multiplier"), "x1.5");
    EXPECT_EQ(Text("WinPage/Earned/EarnedText"), "0");
    engine::Object* stars[3] = {Find("WinPage/Stars/Star1"), Find("WinPage/Stars/Star2"),
                                Find("WinPage/Stars/Star3")};
    for (engine::Object* star : stars) {
        ASSERT_NE(star, nullptr);
        EXPECT_FALSE(star->ActiveSelf());
    }
    game.Frames(1);
    EXPECT_TRUE(stars[0]->ActiveSelf());
    EXPECT_FALSE(stars[1]->ActiveSelf());
    game.Frames(12);  // 0.2 s
    EXPECT_TRUE(stars[1]->ActiveSelf());
    EXPECT_NEAR(stars[0]->LocalScale().y, 1.0f, 1e-4f);
    game.Frames(12);  // 0.4 s
    EXPECT_TRUE(stars[2]->ActiveSelf());
    game.Frames(12);  // 0.6 s: the count has just started
    EXPECT_LT(std::stoi(Text("WinPage/Earned/EarnedText")), 10);
    // 56 frames have now run, about 0.93 s, just past the 0.9 s at which the count ends.
    game.Frames(19);                                     // and lasts 0.3 s
    EXPECT_EQ(Text("WinPage/Earned/EarnedText"), "10");  // 10.5 truncated
}

TEST(ResultPagesTest, ALossSlowsTheGameForOneAndAHalfRealSecondsThenShowsTheLosePage) {
    velkar_test::LevelFixture game({.layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f)});
    game.StartGame();
    game.Manager().OnLose.Raise();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    engine::Object* lose = Find("LosePage");
    ASSERT_NE(lose, nullptr);
    // One frame short of 1.5 s. The delay runs on real time: at half speed, these frames are only
    // about 0.74 s of game time.
    game.Frames(89);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(lose->ActiveSelf());
    game.Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(lose->ActiveSelf());
}

TEST(ResultPagesTest, APauseHoldsOverTheLoseSlowMotionWhichComesBackOnResume) {
    velkar_test::LevelFixture game({.layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f)});
    game.StartGame();
    AppCore::ITimeManager* time = AppCore::TimeManager::Instance();
    // The pause and the slow motion both act on the time scale, so each has to survive the other's
    // changes.
    game.Manager().OnLose.Raise();
    game.Frames(30);
    time->SetIsPaused(true);  // the window lost its focus
    game.Frames(10);
    time->SetIsPaused(false);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    // Paused again across the end of the slow motion: the game stays stopped until resumed.
    time->SetIsPaused(true);
    // 100 frames have passed since the loss, more than the 90 the slow motion lasts, so it ends
    // while the game is paused. The lose page still opens, but the scale must stay at 0.
    game.Frames(60);
    EXPECT_TRUE(Find("LosePage")->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    time->SetIsPaused(false);
    // Resuming gives full speed, not the 0.5 that held when the pause began.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(ResultPagesTest, LeavingTheSceneInTheLoseSlowMotionEndsIt) {
    velkar_test::LevelFixture game({.layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f)});
    game.StartGame();
    game.Manager().OnLose.Raise();
    game.Frames(20);
    // Kept to tell the old manager from the one the reloaded scene brings; after the restart it is
    // only compared.
    Velkar::LevelManager* before = &game.Manager();
    before->Restart();
    ASSERT_TRUE(game.RunUntil(
        [&] { return Velkar::LevelManager::Instance && Velkar::LevelManager::Instance.Get() != before; },
        120));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(ResultPagesTest, TheLosePageButtonRestartsTheLevelWhenClicked) {
    velkar_test::LevelFixture game({.layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f)});
    game.StartGame();
    game.Manager().OnLose.Raise();
    // 50 frames are about 0.83 s, enough for the fade to finish before the button is pressed.
    game.Frames(90 + 50);  // the pause, then the 0.75 s fade-in
    Velkar::LevelManager* before = &game.Manager();
    // Counted before the click, so feedback from the loss does not spoil the comparison.
    const auto haptics = game.Haptics().size();
    game.Press({540, 320});
    // A frame has to run between press and release, so the button sees the pointer go down before
    // it comes up.
    game.Frames(1);
    game.Release();
    EXPECT_TRUE(game.RunUntil(
        [&] { return Velkar::LevelManager::Instance && Velkar::LevelManager::Instance.Get() != before; },
        120));
    EXPECT_EQ(game.Haptics().size(), haptics + 1);  // ButtonImpact's light tap
}

}  // namespace
