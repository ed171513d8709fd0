/*
 * Plays the ready-made tweens for moving, turning, scaling, jumping and punching objects, along
 * with colour and vector tweens, and compares the results with values worked out by hand. The
 * fixture holds a child under a parent, so that world and local values differ and a mix-up of the
 * two would show. Its step is a quarter second, so Frames(2) covers half a second. The punch test
 * that looks for peaks makes its own engine with a much finer step.
 */
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

class ObjectTweensTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.RunFrame();
    }

    Engine engine_{{.fixedStep = 0.25}};
    // Members are built in the order declared, so keeping the objects below engine_ means the
    // engine exists when they are created.
    Object& parent_ = Object::Create("Parent");
    Object& object_ = Object::Create("Child", parent_);
};

// The parent stands at height 10, so a world y of 4 is a local y of -6. The two tweens write the
// same position in the same frames, and each must leave the other axes as they are: x stays 1. In
// the second half the parent moves while the child's local tween plays, and neither disturbs the
// other.
TEST_F(ObjectTweensTest, WorldAndLocalMoves) {
    parent_.SetLocalPosition({0.0f, 10.0f, 0.0f});
    object_.SetLocalPosition({1.0f, 0.0f, 1.0f});
    tween::MoveY(object_, 4.0f, 0.5f);
    tween::LocalMoveZ(object_, 3.0f, 0.5f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(object_.LocalPosition().z, 2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(object_.Position().y, 4.0f);
    EXPECT_EQ(object_.LocalPosition(), Vec3(1.0f, -6.0f, 3.0f));

    tween::LocalMove(object_, Vec3(0.0f), 0.5f);
    tween::Move(parent_, Vec3(0.0f, 0.0f, 5.0f), 0.5f);
    Frames(2);
    EXPECT_EQ(object_.LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(parent_.Position(), Vec3(0.0f, 0.0f, 5.0f));
}

TEST_F(ObjectTweensTest, RotationTurnsTheShortestWayOrThroughTheFullAngle) {
    // 270 degrees is the same as -90, so the short way is a quarter turn backwards and its middle
    // is -45, read back as 315.
    tween::LocalRotate(object_, Vec3(0.0f, 270.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(object_.LocalEulerAngles().y, 315.0f, 1e-3f);  // -45: the short way round
    Frames(2);
    EXPECT_NEAR(object_.LocalEulerAngles().y, 270.0f, 1e-3f);

    object_.SetLocalEulerAngles(Vec3(0.0f));
    tween::LocalRotate(object_, Vec3(0.0f, 720.0f, 0.0f), 1.0f, RotateMode::FullAngle).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(object_.LocalEulerAngles().y, 180.0f, 1e-3f);  // a whole turn would not show
    Frames(3);
    // A quaternion and its negative are the same rotation, so w may come out as 1 or -1 after
    // whole turns.
    EXPECT_NEAR(std::abs(object_.LocalRotation().w), 1.0f, 1e-5f);

    tween::Rotate(object_, Vec3(0.0f, 90.0f, 0.0f), 0.25f);
    // Turned after the tween was made but before it steps. The world angle must still end at 90,
    // which leaves 90 - 30 = 60 for the local one.
    parent_.SetLocalEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(object_.EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(object_.LocalEulerAngles().y, 60.0f, 1e-3f);
}

// The single-axis tweens run together and leave y at 2; zero is a valid end value. LocalScale then
// takes one number for the three axes.
TEST_F(ObjectTweensTest, ScaleAllAxesOrOne) {
    object_.SetLocalScale({2.0f, 2.0f, 2.0f});
    tween::LocalScaleX(object_, 4.0f, 0.5f);
    tween::LocalScaleZ(object_, 0.0f, 0.5f);
    Frames(2);
    EXPECT_EQ(object_.LocalScale(), Vec3(4.0f, 2.0f, 0.0f));
    tween::LocalScale(object_, 1.0f, 0.25f);
    Frames(1);
    EXPECT_EQ(object_.LocalScale(), Vec3(1.0f));
}

TEST_F(ObjectTweensTest, JumpsHopAndLandExactly) {
    object_.SetLocalPosition({2.0f, 0.0f, 0.0f});
    // With one hop, half time is the top: y is the full height of 2 while x is half way from 2 to
    // 0.
    tween::LocalJump(object_, Vec3(0.0f), 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(object_.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(object_.LocalPosition().y, 2.0f);
    Frames(2);
    EXPECT_EQ(object_.LocalPosition(), Vec3(0.0f));

    // Two hops onto a higher point in world space: at the top of the first hop the base
    // height has risen a quarter of the way.
    parent_.SetLocalPosition({0.0f, 5.0f, 0.0f});
    // The child starts at world height 5. After a quarter of the time the base is 5 + (9 - 5) / 4
    // = 6, and the first of two hops adds its full height of 1.
    tween::Jump(object_, Vec3(4.0f, 9.0f, 0.0f), 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(object_.Position().x, 1.0f);
    EXPECT_FLOAT_EQ(object_.Position().y, 5.0f + 1.0f + 1.0f);
    Frames(3);
    EXPECT_EQ(object_.Position(), Vec3(4.0f, 9.0f, 0.0f));
}

TEST(PunchTest, PunchReachesItsStrengthSwingsBackAndEndsAtTheStart) {
    for (float elasticity : {1.0f, 0.0f}) {
        // Steps this fine sample the swing close to its peak, so the highest value seen comes
        // within 0.01 of 1 + 1 = 2.
        Engine engine({.fixedStep = 1.0 / 128});
        Object& emblem = Object::Create("Emblem");
        emblem.SetLocalScale(Vec3(1.0f));
        Tween punch = tween::PunchScale(emblem, Vec3(1.0f), 1.0f, 4, elasticity).SetEase(Ease::Linear);
        float highest = 1.0f;
        float lowest = 1.0f;
        while (punch.IsActive()) {
            engine.RunFrame();
            highest = std::max(highest, emblem.LocalScale().x);
            lowest = std::min(lowest, emblem.LocalScale().x);
        }
        EXPECT_NEAR(highest, 2.0f, 0.01f);
        if (elasticity > 0.0f) {
            // With elasticity the scale swings past its start to the other side; with none it must
            // not drop below 1 at any frame.
            EXPECT_LT(lowest, 0.5f);
        } else {
            EXPECT_EQ(lowest, 1.0f);
        }
        EXPECT_EQ(emblem.LocalScale(), Vec3(1.0f));
    }
}

// The first check falls mid-punch, where y must be off its start. The last one uses no tolerance,
// so rounding gathered on the way must not remain in the final position.
TEST_F(ObjectTweensTest, PunchPositionReturnsExactlyToItsStart) {
    object_.SetLocalPosition({0.3f, 0.7f, 0.1f});
    tween::PunchPosition(object_, Vec3(0.0f, 1.0f, 0.0f), 0.5f);
    Frames(1);
    EXPECT_NE(object_.LocalPosition().y, 0.7f);
    Frames(1);
    EXPECT_EQ(object_.LocalPosition(), Vec3(0.3f, 0.7f, 0.1f));
}

TEST_F(ObjectTweensTest, ColoursAndSnappedVectorsThroughGetterAndSetter) {
    Color color = Color::White();
    tween::To<Color>([&] { return color; }, [&](Color c) { color = c; }, Color::Clear(), 0.5f)
        .SetEase(Ease::Linear);
    Vec2 anchored{0.0f};
    // Snapping rounds what is written, not the progress, so the vector still reaches 3 and -3 on
    // time.
    tween::To<Vec2>([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2(3.0f, -3.0f), 1.0f)
        .SetEase(Ease::Linear)
        .SetSnapping();
    Frames(1);
    EXPECT_EQ(color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(anchored, Vec2(1.0f, -1.0f));  // 0.75 and -0.75 rounded
    Frames(3);
    EXPECT_EQ(color, Color::Clear());
    EXPECT_EQ(anchored, Vec2(3.0f, -3.0f));
}

}  // namespace
}  // namespace engine
