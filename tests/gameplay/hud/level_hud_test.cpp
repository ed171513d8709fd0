// The level HUD of the shipped scene during a run: the coin label with its floating
// difference, the player's level label with its coloured difference, and the progress bar.
#include <gtest/gtest.h>

#include "appcore/utilities/pool.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "gameplay/hud/money_count_view.h"
#include "gameplay/hud/player_level_view.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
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

}  // namespace
