/*
 * Checks that a follower keeps the distance to its target it had on creation, and only along the
 * axes switched on. The target is moved once, and a single frame after each change of axes must
 * bring the rider into place.
 */
#include "gameplay/finish/targer_follow.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

TEST(TargerFollowTest, FollowsOnlyTheChosenAxesAtTheOffsetTakenOnCreation) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .installModules = false});
    engine::Object& target = engine::Object::Create("Target");
    target.SetPosition({1, 2, 3});
    engine::Object& rider = engine::Object::Create("Rider");
    rider.SetPosition({5, 7, 9});
    // Inactive while it is set up, so the offset is not taken before the target is known: (5, 7,
    // 9) - (1, 2, 3) = (4, 5, 6).
    rider.SetActive(false);
    auto& follow = rider.AddComponent<Velkar::TargerFollow>();
    follow.target = &target;
    follow.followX = false;
    follow.followZ = false;
    rider.SetActive(true);  // created now, with its target set
    EXPECT_EQ(follow.offset, engine::Vec3(4, 5, 6));

    target.SetPosition({-10, 4, 30});
    engine.RunFrame();
    EXPECT_EQ(rider.Position(), engine::Vec3(5, 9, 9));

    follow.followX = true;
    follow.followZ = true;
    engine.RunFrame();
    // Now x = -10 + 4 and z = 30 + 6.
    EXPECT_EQ(rider.Position(), engine::Vec3(-6, 9, 36));
}

}  // namespace
