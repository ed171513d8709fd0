/*
 * Hands colliders straight to the player's OnTriggerEnter and checks what each contact does to its
 * level, its movement and its life. The fixture counts the level and death events, and GrowTo
 * brings the player to the level a test starts from. Time passes only through RunFrame at 60 steps
 * a second, so the frame counts in the tests stand for exact times: 15 frames are a quarter of a
 * second.
 */
#include "gameplay/player/player.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "gameplay/player/player_movement.h"
#include "gameplay/player/sword.h"
#include "gameplay/track/enemy.h"
#include "gameplay/track/obstacle.h"

namespace {

// A player without a level around it: contacts are handed to it directly, as the physics
// step would.
class PlayerRules : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the engine has to come before the
    // object and its components.
    engine::Engine engine_{{.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}}};
    engine::Object& object_ = engine::Object::Create("Player");
    Velkar::PlayerMovement& movement_ = object_.AddComponent<Velkar::PlayerMovement>();
    Velkar::Player& player_ = object_.AddComponent<Velkar::Player>();
    engine::CapsuleCollider& body_ = object_.AddComponent<engine::CapsuleCollider>();
    int levelChanges_ = 0;
    int deaths_ = 0;

    void SetUp() override {
        player_.OnLevelChanged.Subscribe(this, [this] { ++levelChanges_; });
        player_.OnDie.Subscribe(this, [this] { ++deaths_; });
        engine_.RunFrame();
    }

    // Returns the collider because that is what a contact delivers; the player finds the Enemy
    // rule on the collider's object.
    engine::Collider& MakeEnemy(int need, int give, bool freeKill = false) {
        engine::Object& enemy = engine::Object::Create("Enemy");
        auto& rule = enemy.AddComponent<Velkar::Enemy>();
        rule.needLevelToKill = need;
        rule.giveLevelsForKilling = give;
        rule.freeKill = freeKill;
        return enemy.AddComponent<engine::BoxCollider>();
    }

    // Raises the player to `level` by free kills.
    void GrowTo(int level) {
        // A needed level of 0 makes the kill certain, and the reward is just the gap: from 1 to 5
        // the enemy gives 4. It can only raise the level, so a lower target fails the assertion
        // below.
        if (level > player_.Level()) player_.OnTriggerEnter(MakeEnemy(0, level - player_.Level()));
        ASSERT_EQ(player_.Level(), level);
        // Forgets the change made by the growth itself, so tests count only their own contacts.
        levelChanges_ = 0;
    }
};

TEST_F(PlayerRules, EqualLevelsKillAndAStrongerEnemyHurtsUnlessItIsAFreeKill) {
    GrowTo(5);
    player_.OnTriggerEnter(MakeEnemy(5, 3));
    EXPECT_EQ(player_.Level(), 8);
    EXPECT_EQ(levelChanges_, 1);

    player_.OnTriggerEnter(MakeEnemy(20, 4, /*freeKill=*/true));
    EXPECT_EQ(player_.Level(), 12);

    // 13 is one more than the player's 12, so this contact costs 10 levels and leaves 2. A hit
    // that is survived counts as a level change like the two kills before it.
    player_.OnTriggerEnter(MakeEnemy(13, 4));
    EXPECT_EQ(player_.Level(), 2);
    EXPECT_EQ(levelChanges_, 3);
    EXPECT_EQ(deaths_, 0);
}

TEST_F(PlayerRules, AHitBelowLevelOneKillsWithoutALevelChange) {
    GrowTo(10);
    // The hit would take level 10 to 0, which is below one, so the player dies and only OnDie is
    // raised.
    player_.OnTriggerEnter(MakeEnemy(11, 1));
    EXPECT_EQ(deaths_, 1);
    EXPECT_EQ(levelChanges_, 0);
    EXPECT_FALSE(body_.Enabled());
    EXPECT_FALSE(movement_.MovementEnabled);
}

TEST_F(PlayerRules, ObstaclesHurtAndOtherBodiesAreIgnored) {
    GrowTo(25);
    engine::Object& wall = engine::Object::Create("Wall");
    wall.AddComponent<Velkar::Obstacle>();
    player_.OnTriggerEnter(wall.AddComponent<engine::BoxCollider>());
    // An obstacle costs the same 10 levels as a stronger enemy, with no level to compare.
    EXPECT_EQ(player_.Level(), 15);
    engine::Object& bush = engine::Object::Create("Bush");
    player_.OnTriggerEnter(bush.AddComponent<engine::BoxCollider>());
    EXPECT_EQ(player_.Level(), 15);
}

TEST_F(PlayerRules, ImmunityLastsOneRealSecondAndKillsStillCount) {
    GrowTo(30);
    engine::Time::SetTimeScale(0.3f);
    player_.OnTriggerEnter(MakeEnemy(100, 1));
    EXPECT_EQ(player_.Level(), 20);
    // 55 frames are about 0.92 real seconds but only 0.28 seconds of slowed game time.
    for (int frame = 0; frame < 55; ++frame)
        engine_.RunFrame();
    player_.OnTriggerEnter(MakeEnemy(100, 1));  // still immune, slow motion or not
    EXPECT_EQ(player_.Level(), 20);
    player_.OnTriggerEnter(MakeEnemy(20, 2));
    EXPECT_EQ(player_.Level(), 22);
    // This makes 65 frames, about 1.08 real seconds. Counted in slowed time, the immunity would
    // still hold and the next hit would do nothing.
    for (int frame = 0; frame < 10; ++frame)
        engine_.RunFrame();
    player_.OnTriggerEnter(MakeEnemy(100, 1));
    EXPECT_EQ(player_.Level(), 12);
}

TEST_F(PlayerRules, TheKnockBackStepsOneUnitBackAndRunsOnHalfASecondLater) {
    GrowTo(25);
    movement_.MovementEnabled = true;
    player_.OnTriggerEnter(MakeEnemy(100, 1));
    EXPECT_FALSE(movement_.MovementEnabled);
    // The step back takes 15 frames, so the player is at its far point here.
    for (int frame = 0; frame < 15; ++frame)
        engine_.RunFrame();
    EXPECT_NEAR(object_.LocalPosition().z, -1.0f, 1e-4f);
    EXPECT_FALSE(movement_.MovementEnabled);
    // Frame 29 of 30: movement must stay off until the return is complete, and the next single
    // frame ends it.
    for (int frame = 0; frame < 14; ++frame)
        engine_.RunFrame();
    EXPECT_FALSE(movement_.MovementEnabled);
    engine_.RunFrame();
    EXPECT_NEAR(object_.LocalPosition().z, 0.0f, 1e-4f);
    EXPECT_TRUE(movement_.MovementEnabled);
}

TEST_F(PlayerRules, AHitInTheKnockBacksReturnStartsItAfresh) {
    GrowTo(40);
    // Without immunity the second hit lands while the first knock-back is still running.
    player_.immortalityDuration = 0.0f;
    movement_.MovementEnabled = true;
    player_.OnTriggerEnter(MakeEnemy(100, 1));
    for (int frame = 0; frame < 20; ++frame)  // on the way back to the road
        engine_.RunFrame();
    player_.OnTriggerEnter(MakeEnemy(100, 1));
    for (int frame = 0; frame < 15; ++frame)  // past where the first return would have ended
        engine_.RunFrame();
    EXPECT_FALSE(movement_.MovementEnabled);
    // The far point is -1 on the road, not one unit behind where the second hit met the player.
    EXPECT_NEAR(object_.LocalPosition().z, -1.0f, 1e-4f);
    for (int frame = 0; frame < 15; ++frame)
        engine_.RunFrame();
    EXPECT_TRUE(movement_.MovementEnabled);
    EXPECT_NEAR(object_.LocalPosition().z, 0.0f, 1e-4f);
}

TEST_F(PlayerRules, AKnockBackEndsWithItsMovementComponent) {
    GrowTo(25);
    movement_.MovementEnabled = true;
    player_.OnTriggerEnter(MakeEnemy(100, 1));
    for (int frame = 0; frame < 5; ++frame)
        engine_.RunFrame();
    engine::Destroy(movement_);
    // Destruction takes effect during the frame, so the resting position is read only after it.
    engine_.RunFrame();
    const float stoppedAt = object_.LocalPosition().z;
    // Makes sure the player was really on its way back, or the check at the end would prove
    // nothing.
    ASSERT_LT(stoppedAt, -0.1f);
    for (int frame = 0; frame < 40; ++frame)  // past both halves of the knock-back
        engine_.RunFrame();
    EXPECT_FLOAT_EQ(object_.LocalPosition().z, stoppedAt);
}

TEST_F(PlayerRules, ADeathInTheKnockBackKeepsThePlayerStill) {
    GrowTo(15);
    player_.immortalityDuration = 0.0f;
    movement_.MovementEnabled = true;
    player_.OnTriggerEnter(MakeEnemy(100, 1));
    engine_.RunFrame();  // the immunity is over
    player_.OnTriggerEnter(MakeEnemy(100, 1));
    ASSERT_EQ(deaths_, 1);
    EXPECT_TRUE(player_.IsDead());
    // The levels went 15, 5, then below one. The first hit's knock-back would have switched
    // movement on again within these 40 frames, had the death not ended it.
    for (int frame = 0; frame < 40; ++frame)
        engine_.RunFrame();
    EXPECT_FALSE(movement_.MovementEnabled);
}

TEST_F(PlayerRules, TheSwordGrowsWithTheLevel) {
    engine::Object& swordObject = engine::Object::Create("Sword", object_);
    // Kept inactive until the player and the blade are set, so the sword does not come alive with
    // empty references.
    swordObject.SetActive(false);
    auto& sword = swordObject.AddComponent<Velkar::Sword>();
    engine::Object& blade = engine::Object::Create("Blade", swordObject);
    sword.player = &player_;
    sword.swordMiddle = &blade;
    swordObject.SetActive(true);
    engine_.RunFrame();

    struct Case {
        int level;
        float progress;
    };
    // Progress is (level - 1) / 99, held at 1 from level 100 on. Level 50 gives about 0.495: the
    // sword is 1.495 times its size and the blade 2.98 times its length. The levels must rise from
    // case to case, because GrowTo cannot lower them.
    for (const Case& c : {Case{1, 0.0f}, Case{50, 49.0f / 99.0f}, Case{100, 1.0f}, Case{140, 1.0f}}) {
        GrowTo(c.level);
        // Let the punch settle back onto the size it shakes around.
        for (int frame = 0; frame < 20; ++frame)
            engine_.RunFrame();
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(sword.progress, c.progress);
        EXPECT_NEAR(swordObject.LocalScale().x, 1.0f + c.progress, 1e-4f);
        EXPECT_NEAR(blade.LocalScale().y, 1.0f + 4.0f * c.progress, 1e-4f);
    }
}

}  // namespace
