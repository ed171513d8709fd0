/*
 * Checks where a path follower puts its object, and which way it faces, for a distance along a
 * spline road. The fixture builds a road object with the follower as its child, and the last test
 * uses a follower with no road. No frame is run here: SetDistance has to move and turn the object
 * at once, and the tests read the result straight after the call.
 */
#include "gameplay/path/player_path_follower.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/spline/spline_shape.h"

namespace {

using engine::Vec3;

class PlayerPathFollowerTest : public ::testing::Test {
protected:
    // Object::Create is not handed an engine, so this one has to exist before a test builds its
    // road.
    engine::Engine engine_{{.fixedStep = 1.0 / 60, .installModules = false}};

    // A road object with its follower as a child, as layouts hold them.
    Velkar::PlayerPathFollower& MakeRoad(std::vector<Vec3> points, const Vec3& roadPosition = Vec3(0.0f)) {
        engine::Object& road = engine::Object::Create("Road");
        road.SetPosition(roadPosition);
        auto& shape = road.AddComponent<engine::SplineShape>();
        shape.SetPoints(std::move(points));
        engine::Object& followerObject = engine::Object::Create("Follower", road);
        auto& follower = followerObject.AddComponent<Velkar::PlayerPathFollower>();
        // The follower reads its path from this pointer, not from its parent, so being a child of
        // the road is not enough.
        follower.target = &shape;
        return follower;
    }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PlayerPathFollowerTest, StraightRoadAdvancesByTheDistanceWithoutTurning) {
    // The spline points are local to the road: with the road at (3, 1, 2), distance 12.5 must put
    // the follower at (3, 1, 14.5).
    auto& follower = MakeRoad({{0, 0, 0}, {0, 0, 50}}, {3, 1, 2});
    EXPECT_NEAR(follower.Lenght(), 50.0f, 1e-3f);
    for (float distance : {0.0f, 12.5f, 49.0f}) {
        follower.SetDistance(distance);
        ExpectNear(follower.GetObject().Position(), Vec3(3, 1, 2 + distance));
        const engine::Quat rotation = follower.GetObject().LocalRotation();
        // A quaternion and its negative are the same turn, so the sign of the dot product is
        // dropped. A road along +Z needs no turn at all.
        EXPECT_NEAR(std::abs(glm::dot(rotation, engine::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    }
}

TEST_F(PlayerPathFollowerTest, DistancesOutsideTheRoadStandAtItsEndsButAreKept) {
    auto& follower = MakeRoad({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}});
    follower.SetDistance(-5.0f);
    EXPECT_FLOAT_EQ(follower.Distance(), -5.0f);
    ExpectNear(follower.GetObject().Position(), Vec3(0, 0, 0));

    const float length = follower.Lenght();
    follower.SetDistance(length + 7.0f);
    EXPECT_FLOAT_EQ(follower.Distance(), length + 7.0f);
    ExpectNear(follower.GetObject().Position(), Vec3(10, 0, 20), 1e-2f);
    // Still facing along the road's last direction, through the straight continuation.
    const engine::SplineShape& shape = *follower.target;
    const Vec3 endDirection = shape.DirectionAt(1.0f);
    ExpectNear(follower.GetObject().Forward(), endDirection, 1e-2f);
}

TEST_F(PlayerPathFollowerTest, LooksAheadAFixedLengthWhateverTheRoadLength) {
    // On a bend the facing follows the chord over 0.01 units, so it matches the tangent there
    // on a long road and on a short one alike.
    for (float scale : {1.0f, 100.0f}) {
        auto& follower = MakeRoad({{0, 0, 0}, {0, 0, scale}, {scale, 0, 2 * scale}});
        const engine::SplineShape& shape = *follower.target;
        const float t = 0.5f;
        follower.SetDistance(t * follower.Lenght());
        const Vec3 here = shape.PointAt(t);
        // PointAt takes a fraction of the road, so the 0.01 units are divided by the length: on a
        // road 200 units long the step would be 0.00005.
        const Vec3 ahead = shape.PointAt(t + 0.01f / follower.Lenght());
        ExpectNear(follower.GetObject().Forward(), glm::normalize(ahead - here), 1e-4f);
    }
}

TEST_F(PlayerPathFollowerTest, WithoutAShapeItRecordsTheDistanceAndStays) {
    engine::Object& lone = engine::Object::Create("Follower");
    lone.SetPosition({1, 2, 3});
    auto& follower = lone.AddComponent<Velkar::PlayerPathFollower>();
    follower.SetDistance(8.0f);
    EXPECT_FLOAT_EQ(follower.Distance(), 8.0f);
    // With no shape the length reads as zero, so callers can ask for it without checking the
    // target first.
    EXPECT_FLOAT_EQ(follower.Lenght(), 0.0f);
    ExpectNear(lone.Position(), Vec3(1, 2, 3));
}

}  // namespace
