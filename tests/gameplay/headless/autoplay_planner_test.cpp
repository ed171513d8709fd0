/*
 * Gives the autoplay planner small hand-made road pictures and checks the sideways offset it
 * chooses. No engine or scene is needed, since PlanLateral works from the PlanInput alone: the
 * player's level and offset, and the items ahead. The checks allow a range where several offsets
 * would do.
 */
#include "gameplay/headless/autoplay_planner.h"

#include <gtest/gtest.h>

namespace {

using Velkar::PlanInput;
using Velkar::TrackItem;
using Kind = Velkar::TrackItem::Kind;

TrackItem EnemyAt(float ahead, float lateral, int need, int give) {
    TrackItem item;
    item.kind = Kind::Enemy;
    item.ahead = ahead;
    item.lateral = lateral;
    item.halfWidth = 0.4f;
    item.needLevel = need;
    item.giveLevels = give;
    return item;
}

TEST(AutoplayPlannerTest, SteersToTheEnemyItCanBeatAndAwayFromTheStrongOne) {
    PlanInput input;
    input.level = 5;
    input.items = {EnemyAt(8, -1.2f, 20, 5), EnemyAt(8, 0.0f, 30, 5), EnemyAt(8, 1.2f, 4, 3)};
    // At level 5 only the enemy needing 4 can be beaten. The tolerance stays inside its half width
    // of 0.4.
    EXPECT_NEAR(Velkar::PlanLateral(input).targetLateral, 1.2f, 0.36f);
}

TEST(AutoplayPlannerTest, PrefersAChainOfKillsThatOutgrowsALaterEnemy) {
    // Left: one small kill now, then a wall needing 12. Right: two kills that reach 12 in time.
    PlanInput input;
    input.level = 3;
    // On the right 3 + 5 = 8 meets the second enemy's need, and 8 + 5 = 13 passes the row of 12s,
    // which fills all three lanes. On the left 3 + 1 = 4 falls short of both.
    input.items = {EnemyAt(6, -1.2f, 1, 1),   EnemyAt(6, 1.2f, 3, 5),    EnemyAt(14, 1.2f, 8, 5),
                   EnemyAt(14, -1.2f, 40, 1), EnemyAt(22, -1.2f, 12, 2), EnemyAt(22, 0.0f, 12, 2),
                   EnemyAt(22, 1.2f, 12, 2)};
    EXPECT_GT(Velkar::PlanLateral(input).targetLateral, 0.8f);
}

TEST(AutoplayPlannerTest, SlipsBetweenObstaclesAndTakesCrystals) {
    PlanInput input;
    TrackItem wall;
    wall.kind = Kind::Obstacle;
    wall.ahead = 5;
    wall.lateral = -0.8f;
    wall.halfWidth = 0.9f;
    TrackItem crystal;
    crystal.kind = Kind::Crystal;
    crystal.ahead = 9;
    crystal.lateral = 1.5f;
    crystal.halfWidth = 0.3f;
    input.items = {wall, crystal};
    const float target = Velkar::PlanLateral(input).targetLateral;
    // The wall covers -1.7 to 0.1 and the crystal 1.2 to 1.8, so the way past the one leads to the
    // other.
    EXPECT_GT(target, 0.5f);
}

TEST(AutoplayPlannerTest, NothingAheadKeepsTheCurrentOffsetWithinTheRoad) {
    PlanInput input;
    input.lateral = 3.0f;
    EXPECT_FLOAT_EQ(Velkar::PlanLateral(input).targetLateral, input.maxOffset);
    input.lateral = -0.4f;
    input.items = {EnemyAt(-2, 0.0f, 100, 1)};  // behind: no longer matters
    EXPECT_FLOAT_EQ(Velkar::PlanLateral(input).targetLateral, -0.4f);
}

}  // namespace
