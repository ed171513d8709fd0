// Anchor moves, endless anchor loops, the swipe hint's figure-eight and the shadow that keeps
// its screen direction.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/ui/shadow.h"
#include "ui/animations/anchor_move_animation.h"
#include "ui/animations/looped_anchor_animation.h"
#include "ui/animations/swipe_to_move_hand_animation.h"
#include "ui/ui_kit_fixture.h"
#include "ui/utilities/shadow_rotator.h"

namespace {

using namespace ui_kit_test;
using DaradEzivoduvora::UI::AnchorMoveAnimation;
using DaradEzivoduvora::UI::AnimationDirection;
using DaradEzivoduvora::UI::LoopedAnchorAnimation;
using DaradEzivoduvora::UI::SwipeToMoveHandAnimation;
using DaradEzivoduvora::UI::Utilities::ShadowRotator;
using engine::Vec2;

// Play puts the bar on its starting point at once, before any frame, which the first check shows
// by expecting {0, 0} from a bar created with {5, 5}. Playing EndToStart begins at _endPos in the
// same way.
TEST_F(UiKitTest, AnchorMovePlaysBothWaysAndStopsWhereItIs) {
    engine::Object& bar = Element("Bar", {5, 5});
    auto& move = bar.AddComponent<AnchorMoveAnimation>();
    SetField(move, "_endPos", Vec2{0, -300});
    SetField(move, "_duration", 0.5f);
    auto* rect = bar.GetComponent<engine::ui::Rect>();

    move.Play(AnimationDirection::StartToEnd);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0, 0}));
    Run(0.5);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0, -300}));
    move.Play(AnimationDirection::EndToStart);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0, -300}));
    Run(0.25);
    move.Stop();
    const Vec2 stopped = rect->AnchoredPosition();
    // Only a position strictly between the ends is expected, because the ease is left at its
    // default and the exact point halfway through the time depends on it.
    EXPECT_GT(stopped.y, -300.0f);
    EXPECT_LT(stopped.y, 0.0f);
    Run(0.5);
    EXPECT_EQ(rect->AnchoredPosition(), stopped);
}

TEST_F(UiKitTest, LoopedAnchorReturnsEveryCycleAndRestartsOnActivation) {
    engine::Object& hint = Element("Hint");
    // The object stays inactive while the fields are set, so that _playOnEnable and the end point
    // are in place when activation starts the loop.
    hint.SetActive(false);
    auto& loop = hint.AddComponent<LoopedAnchorAnimation>();
    SetField(loop, "_endPos", Vec2{0, 50});
    SetField(loop, "_duration", 0.4f);
    SetField(loop, "_playOnEnable", true);
    hint.SetActive(true);
    auto* rect = hint.GetComponent<engine::ui::Rect>();
    // One cycle is 0.4 s out and 0.4 s back. Three of them in a row would show a start point that
    // drifts or a loop that ends early.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        Run(0.4);
        EXPECT_NEAR(rect->AnchoredPosition().y, 50.0f, 1e-3f) << cycle;
        Run(0.4);
        EXPECT_NEAR(rect->AnchoredPosition().y, 0.0f, 1e-3f) << cycle;
    }
    // Stops the loop partway out, so that staying put and jumping back to the start on activation
    // are two different positions.
    Run(0.2);
    hint.SetActive(false);
    const Vec2 stopped = rect->AnchoredPosition();
    Run(0.3);
    EXPECT_EQ(rect->AnchoredPosition(), stopped);
    hint.SetActive(true);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{0, 0}));
    Run(0.4);
    EXPECT_NEAR(rect->AnchoredPosition().y, 50.0f, 1e-3f);
}

// A second Play replaces the running animation: the move starts from its own starting point,
// and Stop and deactivation reach the one loop there is.
TEST_F(UiKitTest, ASecondPlayReplacesTheRunningAnimation) {
    engine::Object& bar = Element("Bar");
    auto& move = bar.AddComponent<AnchorMoveAnimation>();
    SetField(move, "_endPos", Vec2{0, -300});
    SetField(move, "_duration", 0.5f);
    // The linear ease makes distance proportional to time, which the one-frame check below relies
    // on.
    SetField(move, "_ease", engine::Ease::Linear);
    auto* barRect = bar.GetComponent<engine::ui::Rect>();
    move.Play(AnimationDirection::StartToEnd);
    Run(0.25);
    move.Play(AnimationDirection::StartToEnd);
    Frames(1);
    // One step into the new move the bar has covered kStep / 0.5 of the way: with a step of 1/60 s
    // that is y = -10. The first animation, had it gone on, would be near -160 by then.
    EXPECT_NEAR(barRect->AnchoredPosition().y, -300.0f * kStep / 0.5f, 1e-3f);
    Run(0.5);
    EXPECT_NEAR(barRect->AnchoredPosition().y, -300.0f, 1e-3f);

    engine::Object& hint = Element("Hint");
    auto& loop = hint.AddComponent<LoopedAnchorAnimation>();
    SetField(loop, "_endPos", Vec2{0, 50});
    SetField(loop, "_duration", 0.4f);
    auto* hintRect = hint.GetComponent<engine::ui::Rect>();
    // Each pass plays twice and then ends the loop in one of the two ways. A first loop left
    // running by the second Play would keep moving the hint during the 0.5 s that follow.
    for (bool byDeactivation : {false, true}) {
        SCOPED_TRACE(byDeactivation ? "deactivation" : "Stop");
        loop.Play();
        Run(0.2);
        loop.Play();
        Run(0.1);
        if (byDeactivation) {
            hint.SetActive(false);
        } else {
            loop.Stop();
        }
        const Vec2 stopped = hintRect->AnchoredPosition();
        Run(0.5);
        EXPECT_EQ(hintRect->AnchoredPosition(), stopped);
        hint.SetActive(true);
    }
}

TEST_F(UiKitTest, SwipeHandTracesAFigureEightPerFrame) {
    engine::Object& hand = Element("Hand");
    hand.SetActive(false);
    auto& swipe = hand.AddComponent<SwipeToMoveHandAnimation>();
    SetField(swipe, "_speed", 0.05f);
    SetField(swipe, "_xLenght", 100.0f);
    SetField(swipe, "_yLenght", 60.0f);
    hand.SetActive(true);
    auto* rect = hand.GetComponent<engine::ui::Rect>();
    Frames(1);
    // After one frame the phase is 0.05. x is cos(0.05) * 100 = 99.875 and y is sin(0.1) * 30 =
    // 2.995: y runs at twice the phase, which draws the eight, and _yLenght is the full height, so
    // y swings by half of it.
    EXPECT_NEAR(rect->AnchoredPosition().x, 99.875f, 0.01f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 2.995f, 0.01f);
    for (int i = 0; i < 130; ++i) {
        Frames(1);
        EXPECT_LE(std::abs(rect->AnchoredPosition().x), 100.0f);
        EXPECT_LE(std::abs(rect->AnchoredPosition().y), 30.0f);
    }
    // The frame time does not matter: at half speed and at a standstill the phase still
    // advances 0.05 a frame, so after 134 frames in all it is 6.7.
    engine::Time::SetTimeScale(0.5f);
    Frames(2);
    engine::Time::SetTimeScale(0.0f);
    Frames(1);
    // 1 + 130 + 2 + 1 = 134 frames at 0.05 each make 6.7, and the doubled phase for y is 13.4.
    EXPECT_NEAR(rect->AnchoredPosition().x, std::cos(6.7f) * 100.0f, 0.01f);
    EXPECT_NEAR(rect->AnchoredPosition().y, std::sin(13.4f) * 30.0f, 0.01f);
}

TEST_F(UiKitTest, ShadowOffsetTurnsBackAgainstTheObject) {
    engine::Object& icon = ImageElement("Icon", {100, 100});
    auto& shadow = icon.AddComponent<engine::ui::Shadow>();
    icon.AddComponent<ShadowRotator>();
    Frames(1);
    EXPECT_NEAR(shadow.EffectDistance().x, 3.0f, 1e-4f);
    EXPECT_NEAR(shadow.EffectDistance().y, -5.0f, 1e-4f);
    icon.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), engine::Vec3{0, 0, 1}));
    Frames(1);
    // The object turned by 90 degrees, so the offset turns by -90 in the object's own space: (x,
    // y) becomes (y, -x), and (3, -5) becomes (-5, -3). Turned with the object, that is (3, -5) on
    // the screen again.
    EXPECT_NEAR(shadow.EffectDistance().x, -5.0f, 1e-4f);
    EXPECT_NEAR(shadow.EffectDistance().y, -3.0f, 1e-4f);
}

}  // namespace
