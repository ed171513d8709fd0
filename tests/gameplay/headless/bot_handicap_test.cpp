#include "gameplay/headless/bot_handicap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"

namespace {

using Velkar::BotHandicap;

constexpr float kFrame = 1.0f / 60.0f;

TEST(BotHandicapTest, AtSkillOneTheBotPlaysItsPlanAsItIs) {
    BotHandicap best(1.0f);
    best.StartRun();
    EXPECT_TRUE(best.Perfect());
    for (float planned : {0.0f, 1.2f, -1.7f})
        EXPECT_EQ(best.Aim(planned, 1.0f), planned);
    EXPECT_EQ(best.ReadNeedLevel(&best, 24, 20.0f), 24);
}

TEST(BotHandicapTest, AFlickerOfThePlanIsIgnoredAndAMoveFollowsAReactionTimeLater) {
    engine::Random::Seed(3);
    BotHandicap hand(0.5f);
    hand.StartRun();
    const float reaction = hand.Traits().reactionSeconds;
    float now = 0.0f;
    auto aimFor = [&](float planned, float seconds) {
        std::vector<float> aims;
        for (float end = now + seconds; now < end; now += kFrame)
            aims.push_back(hand.Aim(planned, now));
        return aims;
    };
    aimFor(0.0f, 1.0f);
    // One frame of doubt, then the old plan again: the hand stays where it was.
    aimFor(1.2f, kFrame);
    for (float aim : aimFor(0.0f, 1.0f))
        EXPECT_LT(std::fabs(aim), 0.5f);
    // A lasting change: nothing happens for a reaction time, then the hand goes there (past it
    // at first, perhaps) and settles.
    const std::vector<float> aims = aimFor(1.2f, 2.0f);
    for (std::size_t i = 0; static_cast<float>(i) * kFrame < reaction; ++i)
        EXPECT_LT(std::fabs(aims[i]), 0.5f) << "frame " << i;
    EXPECT_NEAR(aims.back(), 1.2f, 0.4f);
    // A plan that slides a little every frame is followed too.
    for (float planned = 1.2f; planned > 0.0f; planned -= 0.05f)
        aimFor(planned, kFrame);
    EXPECT_NEAR(aimFor(0.0f, 1.5f).back(), 0.0f, 0.4f);
}

TEST(BotHandicapTest, ABeginnerMisreadsSomeLabelsFromAfarAndReadsEveryOneRightUpClose) {
    engine::Random::Seed(5);
    BotHandicap beginner(0.0f);
    beginner.StartRun();
    const std::vector<char> enemies(200);
    int misread = 0;
    for (const char& enemy : enemies) {
        const int fromAfar = beginner.ReadNeedLevel(&enemy, 20, 15.0f);
        if (fromAfar != 20) ++misread;
        // Once read wrong, the same label stays wrong while it is far.
        EXPECT_EQ(beginner.ReadNeedLevel(&enemy, 20, 14.0f), fromAfar);
        EXPECT_EQ(beginner.ReadNeedLevel(&enemy, 20, 1.0f), 20);
    }
    EXPECT_GT(misread, 20);
    EXPECT_LT(misread, 120);
}

}  // namespace
