/*
 * Runs the level scene frame by frame and checks which layout is picked, how a run ends and what
 * is stored afterwards. Apart from the choice of layout by index, a test describes a small
 * straight road with TestLayout, hands it to a LevelFixture, starts the game and taps to set the
 * player running. Results come back through the level manager's and player's events, the stored
 * level and money, and the recorded progressions and haptics. Event handlers are attached after
 * StartGame, because the manager and player they belong to exist only then. Times are given in
 * frames, sixty to a second.
 */
#include <gtest/gtest.h>

#include "appcore/persistence/data_container.h"
#include "appcore/persistence/data_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/path/player_path_follower.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_animator.h"
#include "gameplay/player/player_movement.h"

namespace {

using velkar_test::LevelFixture;
using velkar_test::LevelOptions;
using velkar_test::TestLayout;

// The index is the remainder of the stored level by the number of layouts: 7 of 5 gives 2, and 5
// of 5 comes back to 0. With no layouts there is no remainder to take, and the answer is -1.
TEST(LevelChoiceTest, StoredLevelPicksTheLayoutRoundTheList) {
    struct Case {
        int stored, count, layout;
    };
    for (const Case& c :
         {Case{0, 5, 0}, Case{4, 5, 4}, Case{5, 5, 0}, Case{7, 5, 2}, Case{9, 5, 4}, Case{3, 1, 0}}) {
        EXPECT_EQ(Velkar::LevelManager::LayoutIndexFor(c.stored, c.count), c.layout)
            << c.stored << " of " << c.count;
    }
    EXPECT_EQ(Velkar::LevelManager::LayoutIndexFor(3, 0), -1);
}

TEST(LevelChoiceTest, TheSceneBuildsTheStoredLevelsLayoutAndStartsOverAfterTheLast) {
    LevelFixture game;
    game.StartGame();
    EXPECT_EQ(game.Manager().CurrentLayoutIndex(), 0);
    ASSERT_NE(game.Manager().CurrentLevel(), nullptr);
    // A stored level from any earlier list of layouts goes on round this one.
    const int count = static_cast<int>(game.Manager().levels.size());
    ASSERT_GE(count, 30);
    // The middle case expects count + 7 to come round to 7, which holds only with more than seven
    // layouts; the check above makes sure of that.
    for (const auto& [stored, layout] : {std::pair{5, 5}, std::pair{count + 7, 7}, std::pair{count, 0}}) {
        AppCore::DataManager::Instance()->DataContainer().SetLevel(stored);
        // Kept only to be compared, never followed: a restart builds another manager, so the new
        // scene is recognised by an instance that is neither null nor this one.
        Velkar::LevelManager* before = &game.Manager();
        game.Manager().Restart();
        ASSERT_TRUE(game.RunUntil([&] {
            return Velkar::LevelManager::Instance.Get() && Velkar::LevelManager::Instance.Get() != before;
        }));
        EXPECT_EQ(game.Manager().CurrentLayoutIndex(), layout);
    }
}

// The test layout is not in the manager's list, so its index is -1 and it is recognised by its
// file path and by the root name that TestLayout writes.
TEST(LevelChoiceTest, TheTestSwitchBuildsTheTestLayoutWhateverTheStoredLevel) {
    auto layout = std::make_shared<TestLayout>(20.0f, 10.0f);
    LevelFixture game({.layout = layout});
    game.StartGame();
    EXPECT_EQ(game.Manager().CurrentLayoutIndex(), -1);
    EXPECT_NE(game.Manager().CurrentLayoutPath().find("Test.json"), std::string::npos);
    EXPECT_EQ(game.Manager().CurrentLevel()->GetObject().Name(), "Test layout");
}

// Runs the layout straight down the middle from the first tap to the result.
void RunToResult(LevelFixture& game) {
    game.Tap();
    // Allows a minute of frames. A failed assertion leaves only this helper, so the caller goes on
    // to its own checks, which then fail as well.
    ASSERT_TRUE(game.RunUntil([&] { return game.won || game.lost; }, 60 * 60));
}

TEST(LevelFlowTest, WinAddsTheBonusInSinglePrecisionAndStoresTheNextLevel) {
    // Seven coins, then x1.5 is the last finish enemy the player beats: 7 × 1.5 − 7 = 3.5 → 3.
    auto layout = std::make_shared<TestLayout>(30.0f, 30.0f);
    for (int i = 0; i < 7; ++i)
        layout->Crystal(6.0f + 1.5f * static_cast<float>(i), 0.0f);
    // The first enemy needs level 1 and is beaten; the second needs 1000 and ends the run, so its
    // multiplier of 3 must not count.
    layout->FinishFlags().FinishEnemy(8.0f, 1, 1.5f).FinishEnemy(14.0f, 1000, 3.0f);
    LevelFixture game({.layout = layout});
    game.StartGame();
    RunToResult(game);
    EXPECT_TRUE(game.won);
    EXPECT_EQ(game.Manager().EarnedMoneys, 7);
    EXPECT_FLOAT_EQ(game.Manager().MoneyMultiplier, 1.5f);
    // The seven coins are already stored when the run ends, so the win adds only the bonus: 7 + 3
    // = 10. The earned count stays at 7.
    EXPECT_EQ(game.StoredMoney(), 10);
    EXPECT_EQ(game.StoredLevel(), 1);
    const std::vector<std::string> expected = {"level_0:start", "level_0:complete"};
    EXPECT_EQ(game.Progressions(), expected);
    EXPECT_EQ(game.LastHaptic(), "Success");
}

TEST(LevelFlowTest, DeathOnTheMainRoadLosesAndStoresOnlyTheCoins) {
    auto layout = std::make_shared<TestLayout>(40.0f, 20.0f);
    // Both coins lie before the enemy, so they are collected before the death. Two stored coins
    // and an unchanged level show that a loss neither takes them back nor adds a bonus.
    layout->Crystal(6.0f, 0.0f).Crystal(8.0f, 0.0f).Enemy(15.0f, 0.0f, 50, 1);
    LevelFixture game({.layout = layout});
    game.StartGame();
    RunToResult(game);
    EXPECT_TRUE(game.lost);
    EXPECT_FALSE(game.won);
    EXPECT_FALSE(game.Manager().PlayerAtFinishRoad());
    EXPECT_EQ(game.StoredLevel(), 0);
    EXPECT_EQ(game.StoredMoney(), 2);
    const std::vector<std::string> expected = {"level_0:start", "level_0:fail"};
    EXPECT_EQ(game.Progressions(), expected);
    EXPECT_EQ(game.LastHaptic(), "Failure");
}

TEST(LevelFlowTest, FinishMultiplierIsTheLastOneBeatenAndDeathAtTheFirstGivesOne) {
    struct Case {
        int firstNeed;
        float multiplier;
    };
    // With a first need of 1 the player beats 1.2, 1.5 and 2.0 and falls to the fourth enemy. The
    // result is 2.0, the last value and not a product of the three. With a first need of 1000
    // nothing is beaten and the multiplier stays at 1.
    for (const Case& c : {Case{1, 2.0f}, Case{1000, 1.0f}}) {
        auto layout = std::make_shared<TestLayout>(20.0f, 40.0f);
        layout->FinishEnemy(6.0f, c.firstNeed, 1.2f)
            .FinishEnemy(12.0f, 1, 1.5f)
            .FinishEnemy(18.0f, 1, 2.0f)
            .FinishEnemy(24.0f, 1000, 3.0f);
        LevelFixture game({.layout = layout});
        game.StartGame();
        int roadChanges = 0;
        game.Manager().OnMainRoadFinished.Subscribe(&roadChanges, [&] { ++roadChanges; });
        RunToResult(game);
        SCOPED_TRACE(c.firstNeed);
        EXPECT_TRUE(game.won);
        EXPECT_EQ(roadChanges, 1);
        EXPECT_FLOAT_EQ(game.Manager().MoneyMultiplier, c.multiplier);
        EXPECT_EQ(game.StoredLevel(), 1);
    }
}

TEST(LevelFlowTest, OnTheFinishRoadAnyHitKillsWhateverThePlayersLevel) {
    for (const bool obstacle : {false, true}) {
        SCOPED_TRACE(obstacle ? "an obstacle" : "a stronger finish enemy");
        auto layout = std::make_shared<TestLayout>(20.0f, 20.0f);
        // A need of 0 lets the player beat this enemy at the starting level, and the 60 it gives
        // raise level 1 to 61.
        layout->Enemy(6.0f, 0.0f, 0, 60);  // level 61: ten hits would not kill it on the main road
        if (obstacle) {
            // Obstacle counts its distance from the start of the main road, while FinishEnemy
            // counts from the finish road, so both stand 8 past the finish start.
            layout->Obstacle(layout->FinishStart() + 8.0f, 0.0f);
        } else {
            layout->FinishEnemy(8.0f, 1000, 3.0f);
        }
        LevelFixture game({.layout = layout});
        game.StartGame();
        int levelChanges = 0;
        game.Tap();
        ASSERT_TRUE(game.RunUntil([&] { return game.Manager().PlayerAtFinishRoad(); }, 60 * 5));
        ASSERT_EQ(game.ThePlayer().Level(), 61);
        // Attached only now, so that the rise to 61 on the main road is not counted.
        game.ThePlayer().OnLevelChanged.Subscribe(&levelChanges, [&] { ++levelChanges; });
        ASSERT_TRUE(game.RunUntil([&] { return game.won || game.lost; }, 60 * 10));
        EXPECT_TRUE(game.won);
        EXPECT_TRUE(game.ThePlayer().IsDead());
        // The fatal hit still takes ten levels, 61 to 51, but raises no level change event. The
        // player is dead with levels left, so the death does not come from running out of them.
        EXPECT_EQ(game.ThePlayer().Level(), 51);
        EXPECT_EQ(levelChanges, 0);
        EXPECT_FLOAT_EQ(game.Manager().MoneyMultiplier, 1.0f);
    }
}

// Starts the run and plays on until the player takes off on the final jump.
bool RunToTheFinalJump(LevelFixture& game) {
    // Returns whether the jump began within twenty seconds, so that callers can assert it and stop
    // their own test.
    game.StartGame();
    bool finishing = false;
    game.ThePlayer().OnFinishAnimStarted.Subscribe(&finishing, [&] { finishing = true; });
    game.Tap();
    const bool tookOff = game.RunUntil([&] { return finishing; }, 60 * 20);
    // The handler writes to a local variable of this function, so it must be gone before the
    // function returns.
    game.ThePlayer().OnFinishAnimStarted.Unsubscribe(&finishing);
    return tookOff;
}

TEST(LevelFlowTest, TheFinalJumpRunsInSlowMotionUntilItLands) {
    auto layout = std::make_shared<TestLayout>(20.0f, 20.0f);
    layout->FinishEnemy(6.0f, 1, 1.2f).Boss();
    LevelFixture game({.layout = layout});
    ASSERT_TRUE(RunToTheFinalJump(game));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    // The jump lasts one second of game time: 1 / 0.3 real seconds.
    game.Frames(195);
    // At 60 frames a second the jump takes 200 real frames. Frame 195 is just before the landing
    // and frame 205, checked next, just after it.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    game.Frames(10);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(game.won);
    // Then the half turn (1 s) and the 2 s pause before the win.
    ASSERT_TRUE(game.RunUntil([&] { return game.won; }, 60 * 4));
    EXPECT_EQ(game.StoredLevel(), 1);
}

TEST(LevelFlowTest, LeavingTheSceneInTheFinalJumpEndsItsSlowMotion) {
    auto layout = std::make_shared<TestLayout>(20.0f, 10.0f);
    layout->Boss();
    LevelFixture game({.layout = layout});
    ASSERT_TRUE(RunToTheFinalJump(game));
    // Thirty of the jump's 200 frames, so the player is still in the air when the scene is left
    // and the landing cannot be what restores the speed.
    game.Frames(30);
    Velkar::LevelManager* before = &game.Manager();
    before->Restart();
    ASSERT_TRUE(game.RunUntil([&] {
        return Velkar::LevelManager::Instance.Get() && Velkar::LevelManager::Instance.Get() != before;
    }));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// Beaten on the way down onto the finish road: the death wins, and the landing neither sets the
// dead player running nor starts the finish, so the run ends once.
TEST(LevelFlowTest, ADeathInTheLandingJumpOntoTheFinishRoadEndsTheRunOnce) {
    auto layout = std::make_shared<TestLayout>(20.0f, 10.0f);
    // The negative distance puts the enemy 0.4 before the start of the finish road, where the
    // player meets it while still coming down.
    layout->FinishEnemy(-0.4f, 1000, 2.0f).Boss();
    LevelFixture game({.layout = layout});
    game.StartGame();
    int wins = 0;
    int finishes = 0;
    bool diedInTheJump = false;
    game.Manager().OnWin.Subscribe(&wins, [&] { ++wins; });
    game.ThePlayer().OnFinishAnimStarted.Subscribe(&finishes, [&] { ++finishes; });
    // The place and height are read inside the event, at the moment of death; afterwards they
    // could no longer tell a death in the air from one on the ground.
    game.ThePlayer().OnDie.Subscribe(&diedInTheJump, [&] {
        diedInTheJump =
            game.Manager().PlayerAtFinishRoad() && game.Movement().GetObject().LocalPosition().y > 0.0f;
    });
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return wins > 0; }, 60 * 10));
    // Without a death in the air the checks below would say nothing about the landing.
    ASSERT_TRUE(diedInTheJump);
    // Eight seconds are enough for the landing, and for any finish it might wrongly start, to
    // raise a second win.
    game.Frames(60 * 8);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(finishes, 0);
    EXPECT_FALSE(game.Movement().MovementEnabled);
    EXPECT_EQ(game.StoredLevel(), 1);
    const std::vector<std::string> expected = {"level_0:start", "level_0:complete"};
    EXPECT_EQ(game.Progressions(), expected);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(LevelFlowTest, SteeringIsClampedAndEndsWithTheMainRoad) {
    auto layout = std::make_shared<TestLayout>(30.0f, 40.0f);
    LevelFixture game({.layout = layout});
    game.StartGame();
    Velkar::PlayerMovement& movement = game.Movement();
    game.Tap();
    // Far more than the road allows: judging by the drag back below, 200 pixels move the player by
    // 1, so 1000 would carry it to 5 without the limit of 1.7.
    game.Drag(1000.0f, 20);
    EXPECT_FLOAT_EQ(movement.GetObject().LocalPosition().x, 1.7f);
    game.Drag(-200.0f, 10);
    // The way back starts at the limit, 1.7 − 1.0 = 0.7. Had the overshoot been kept, the player
    // would still be at the edge.
    EXPECT_NEAR(movement.GetObject().LocalPosition().x, 0.7f, 1e-4f);

    ASSERT_TRUE(game.RunUntil([&] { return game.Manager().PlayerAtFinishRoad(); }, 60 * 5));
    EXPECT_FALSE(movement.ControlEnabled());
    game.Frames(70);  // the landing jump is over
    EXPECT_TRUE(movement.MovementEnabled);
    // The landing brings the player back to the middle from 0.7, and the drag that follows must
    // leave it there.
    EXPECT_NEAR(movement.GetObject().LocalPosition().x, 0.0f, 1e-4f);
    game.Drag(400.0f, 10);
    EXPECT_NEAR(movement.GetObject().LocalPosition().x, 0.0f, 1e-4f);
}

TEST(LevelFlowTest, ASecondSpringboardRestartsTheJumpFromWhereItIs) {
    auto layout = std::make_shared<TestLayout>(60.0f, 20.0f);
    LevelFixture game({.layout = layout});
    game.StartGame();
    game.Tap();
    game.Frames(10);
    Velkar::PlayerMovement& movement = game.Movement();
    engine::Object& body = movement.GetObject();
    engine::Animator* animator = game.ThePlayer().PlayerAnimator()->animators.at(0).Get();
    const int springboardAttack = engine::Animator::StringToHash("SpringboardAttack");
    movement.Jump();
    game.Frames(12);  // 0.2 s: on the way up
    const float midAir = body.LocalPosition().y;
    EXPECT_GT(midAir, 1.0f);
    movement.Jump();
    game.Frames(1);
    // A jump restarted from the ground would drop the player below the height it had reached.
    EXPECT_GE(body.LocalPosition().y, midAir);
    // The first jump would have landed 0.5 s after it began, ending the spin; it was stopped
    // where it was, so the new one is still up and spinning.
    game.Frames(18);
    // Now 31 frames after the first jump, past its landing at frame 30, but only 19 after the
    // second.
    EXPECT_GT(body.LocalPosition().y, 1.0f);
    EXPECT_TRUE(animator->GetBool(springboardAttack));
    game.Frames(20);
    EXPECT_NEAR(body.LocalPosition().y, 0.0f, 1e-4f);
    EXPECT_FALSE(animator->GetBool(springboardAttack));
}

TEST(LevelFlowTest, CrystalsAreCountedAndStoredOneByOne) {
    auto layout = std::make_shared<TestLayout>(30.0f, 10.0f);
    // The fourth crystal lies 1.5 to the side, out of reach of a player running down the middle,
    // so three are expected.
    layout->Crystal(6.0f, 0.0f).Crystal(8.0f, 0.0f).Crystal(10.0f, 0.0f).Crystal(12.0f, 1.5f);
    LevelFixture game({.layout = layout});
    game.StartGame();
    int changes = 0;
    std::vector<int> storedAtEvent;
    game.Manager().OnMoneyCountChanged.Subscribe(&changes, [&] {
        ++changes;
        // Reads the store inside the event: the values 1, 2, 3 show that each coin is stored
        // before its change is announced, not all at the end.
        storedAtEvent.push_back(game.StoredMoney());
    });
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.Manager().PlayerAtFinishRoad(); }, 60 * 5));
    EXPECT_EQ(game.Manager().EarnedMoneys, 3);
    EXPECT_EQ(changes, 3);
    const std::vector<int> expected = {1, 2, 3};
    EXPECT_EQ(storedAtEvent, expected);
}

}  // namespace
