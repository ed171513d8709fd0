// The level HUD of the shipped scene during a run: the coin label with its floating
// difference, the player's level label with its coloured difference, and the progress bar.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "appcore/persistence/data_manager.h"
#include "appcore/utilities/pool.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_label.h"
#include "gameplay/hud/money_count_view.h"
#include "gameplay/hud/player_level_view.h"
#include "gameplay/hud/progress_bar_controller.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/path/player_path_follower.h"
#include "gameplay/player/player.h"
#include "ui/floating_text/floating_text.h"

namespace {

TEST(LevelHudTest, ACrystalRaisesTheCoinLabelAndFloatsAWhitePlusOne) {
    auto layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f);
    layout->Crystal(8.0f, 0.0f);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    auto* view = engine::FindFirstActive<Velkar::MoneyCountView>();
    ASSERT_NE(view, nullptr);
    const int before = game.StoredMoney();
    EXPECT_EQ(view->textDisplay->Text(), std::to_string(before));
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.StoredMoney() == before + 1; }, 600));
    EXPECT_EQ(view->textDisplay->Text(), std::to_string(before + 1));
    auto* pool = view->GetObject().Parent()->Find("CoinFloats")->GetComponent<AppCore::Pool>();
    ASSERT_EQ(pool->ActiveItems().size(), 1u);
    auto* text = pool->ActiveItems()[0]->GetComponent<DaradEzivoduvora::UI::FloatingText>();
    EXPECT_EQ(text->Text()->Text(), "+1");
    EXPECT_EQ(text->Text()->GetColor().b, 1.0f);
    game.Frames(60);
    EXPECT_TRUE(pool->ActiveItems().empty());  // back in its pool once faded
}

TEST(LevelHudTest, AKillShowsTheGainInWhiteAndTheNewLevel) {
    auto layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f);
    layout->Enemy(10.0f, 0.0f, 1, 3);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    auto* view = engine::FindFirstActive<Velkar::PlayerLevelView>();
    ASSERT_NE(view, nullptr);
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.ThePlayer().Level() == 4; }, 600));
    engine::ui::TextLabel* difference = view->lvlDifferenceDisplay.Get();
    EXPECT_TRUE(difference->GetObject().ActiveSelf());
    EXPECT_EQ(difference->Text(), "+3");
    EXPECT_EQ(difference->GetColor().g, 1.0f);
    EXPECT_EQ(view->lvlDisplay->Text(), "4");
    game.Frames(31);
    EXPECT_FALSE(difference->GetObject().ActiveSelf());
}

engine::Color Opaque(engine::Color color) {
    color.a = 1.0f;
    return color;
}

// Reloads the level scene, as the result page's button does, and runs it into its first frame.
bool RestartTheLevel(velkar_test::LevelFixture& game) {
    Velkar::LevelManager* before = &game.Manager();
    game.Manager().Restart();
    const bool loaded = game.RunUntil([&] {
        return Velkar::LevelManager::Instance.Get() && Velkar::LevelManager::Instance.Get() != before;
    });
    game.Frames(1);
    return loaded;
}

// The label group's place: the level number at the middle of its canvas (100 units a metre),
// the difference beside it.
struct LevelLabels {
    Velkar::PlayerLevelView* view;
    engine::ui::TextLabel* difference;
    engine::ui::Rect* differenceRect;
};

LevelLabels FindLevelLabels() {
    auto* view = engine::FindFirstActive<Velkar::PlayerLevelView>();
    EXPECT_NE(view, nullptr);
    engine::ui::TextLabel* difference = view ? view->lvlDifferenceDisplay.Get() : nullptr;
    return {view, difference,
            difference ? difference->GetObject().GetComponent<engine::ui::Rect>() : nullptr};
}

TEST(LevelHudTest, TheLevelDifferenceRisesHalfAMetreBesideTheLevelAndALossIsRed) {
    auto layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f);
    layout->Enemy(8.0f, 0.0f, 1, 24).Obstacle(24.0f, 0.0f, 3.0f);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    const LevelLabels labels = FindLevelLabels();
    ASSERT_NE(labels.differenceRect, nullptr);
    const engine::Vec2 levelPlace =
        labels.view->lvlDisplay->GetObject().GetComponent<engine::ui::Rect>()->AnchoredPosition();
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.ThePlayer().Level() == 25; }, 600));
    EXPECT_EQ(labels.difference->Text(), "+24");
    EXPECT_EQ(Opaque(labels.difference->GetColor()), engine::Color::White());  // fading from 1
    const engine::Vec2 start = labels.differenceRect->AnchoredPosition();
    // Within 0.35 m of its place beside the number, and clear of the number itself.
    // (It has taken the first step of its rise, a fifteenth of it, in the frame it came.)
    EXPECT_NEAR(start.x, 140.0f, 35.0f);
    EXPECT_NEAR(start.y, 0.0f, 4.0f);
    EXPECT_GE(std::abs(start.x - levelPlace.x), 100.0f);
    game.Frames(28);
    const engine::Vec2 risen = labels.differenceRect->AnchoredPosition();
    EXPECT_FLOAT_EQ(risen.x, start.x);
    EXPECT_NEAR(risen.y, 50.0f, 1.0f);  // half a metre, eased out
    EXPECT_LT(labels.difference->GetColor().a, 0.1f);
    game.Frames(1);
    EXPECT_FALSE(labels.difference->GetObject().ActiveSelf());

    ASSERT_TRUE(game.RunUntil([&] { return game.ThePlayer().Level() == 15; }, 600));
    EXPECT_TRUE(labels.difference->GetObject().ActiveSelf());
    EXPECT_EQ(labels.difference->Text(), "-10");
    EXPECT_EQ(Opaque(labels.difference->GetColor()), engine::Color::Red());
    EXPECT_EQ(labels.view->lvlDisplay->Text(), "15");
}

// A second change within the half second stops the first rise where it is and starts again,
// at full opacity, from a new place; the first one's end no longer hides the label.
TEST(LevelHudTest, TwoQuickChangesRestartTheDifference) {
    auto layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f);
    layout->Enemy(8.0f, 0.0f, 1, 3).Enemy(9.5f, 0.0f, 1, 5);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    const LevelLabels labels = FindLevelLabels();
    ASSERT_NE(labels.differenceRect, nullptr);
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.ThePlayer().Level() == 4; }, 600));
    int framesBetween = 0;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            ++framesBetween;
            return game.ThePlayer().Level() == 9;
        },
        25));
    EXPECT_EQ(labels.difference->Text(), "+5");
    EXPECT_GT(labels.difference->GetColor().a, 0.9f);  // one step into a fresh fade
    EXPECT_NEAR(labels.differenceRect->AnchoredPosition().y, 0.0f, 4.0f);
    EXPECT_EQ(labels.view->lvlDisplay->Text(), "9");
    // Past the end of the first rise, the second still shows.
    game.Frames(31 - framesBetween);
    EXPECT_TRUE(labels.difference->GetObject().ActiveSelf());
    EXPECT_GT(labels.difference->GetColor().a, 0.0f);
    game.Frames(framesBetween + 1);
    EXPECT_FALSE(labels.difference->GetObject().ActiveSelf());
}

TEST(LevelHudTest, TheLevelLabelsLeaveWhenThePlayerDiesAndWhenTheFinishStarts) {
    {
        auto layout = std::make_shared<velkar_test::TestLayout>(40.0f, 20.0f);
        layout->Obstacle(8.0f, 0.0f, 3.0f);
        velkar_test::LevelFixture game({.layout = layout});
        game.StartGame();
        const LevelLabels labels = FindLevelLabels();
        game.Tap();
        ASSERT_TRUE(game.RunUntil([&] { return game.lost; }, 600));
        EXPECT_FALSE(labels.view->GetObject().ActiveSelf());
    }
    {
        auto layout = std::make_shared<velkar_test::TestLayout>(20.0f, 20.0f);
        layout->FinishEnemy(6.0f, 1, 1.2f).Boss();
        velkar_test::LevelFixture game({.layout = layout});
        game.StartGame();
        const LevelLabels labels = FindLevelLabels();
        bool finishing = false;
        game.ThePlayer().OnFinishAnimStarted.Subscribe(&finishing, [&] { finishing = true; });
        game.Tap();
        ASSERT_TRUE(game.RunUntil([&] { return finishing; }, 60 * 20));
        EXPECT_FALSE(labels.view->GetObject().ActiveSelf());
    }
}

// The bar shows the stored level counted from 1, fills with the distance along the first
// road, and punches its emblem and slides off when that road ends; the fill stays full.
TEST(LevelHudTest, TheProgressBarFollowsTheFirstRoadAndLeavesWithIt) {
    auto layout = std::make_shared<velkar_test::TestLayout>(30.0f, 20.0f);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    AppCore::DataManager::Instance()->DataContainer().SetLevel(4);
    ASSERT_TRUE(RestartTheLevel(game));
    auto* controller = engine::FindFirstActive<Velkar::ProgressBarController>();
    ASSERT_NE(controller, nullptr);
    engine::Object& bar = controller->GetObject();
    const engine::Object* fillObject = bar.Find("Fill");
    ASSERT_NE(fillObject, nullptr);
    const auto* fill = fillObject->GetComponent<engine::ui::Image>();
    for (const char* label : {"LevelInRect", "LevelAbove"})
        EXPECT_EQ(bar.Find(label)->GetComponent<engine::ui::TextLabel>()->Text(), "5") << label;

    const Velkar::PlayerPathFollower* follower = game.Manager().CurrentLevel()->StartPlayerPathFollower();
    ASSERT_NE(follower, nullptr);
    game.Tap();
    game.Frames(60);
    const float progress = follower->Distance() / follower->Lenght();
    EXPECT_GT(progress, 0.2f);
    EXPECT_LT(progress, 0.8f);
    EXPECT_NEAR(fill->FillAmount(), progress, 0.01f);  // at most a frame's run behind

    const engine::Vec2 onScreen = bar.GetComponent<engine::ui::Rect>()->AnchoredPosition();
    bool roadEnded = false;
    game.Manager().OnMainRoadFinished.Subscribe(&roadEnded, [&] { roadEnded = true; });
    ASSERT_TRUE(game.RunUntil([&] { return roadEnded; }, 600));
    EXPECT_EQ(bar.GetComponent<engine::ui::Rect>()->AnchoredPosition(), onScreen);
    game.Frames(70);  // the emblem's punch, 0.5 s, then the half-second slide
    EXPECT_EQ(bar.GetComponent<engine::ui::Rect>()->AnchoredPosition(), (engine::Vec2{0, 260}));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
}

// Counts edited into the store at the top of the range stay there instead of wrapping.
TEST(LevelHudTest, StoredCountsAtTheTopOfTheRangeStayThere) {
    constexpr int kMost = std::numeric_limits<int>::max();
    auto layout = std::make_shared<velkar_test::TestLayout>(30.0f, 20.0f);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    AppCore::DataManager::Instance()->DataContainer().SetLevel(kMost);
    AppCore::DataManager::Instance()->DataContainer().SetMoney(kMost - 1);
    ASSERT_TRUE(RestartTheLevel(game));
    auto* controller = engine::FindFirstActive<Velkar::ProgressBarController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetObject().Find("LevelAbove")->GetComponent<engine::ui::TextLabel>()->Text(),
              "2147483647");
    game.Manager().AddMoney(5);
    EXPECT_EQ(game.StoredMoney(), kMost);
    game.Manager().Win();
    EXPECT_EQ(game.StoredLevel(), kMost);
    EXPECT_EQ(game.StoredMoney(), kMost);
}

}  // namespace
