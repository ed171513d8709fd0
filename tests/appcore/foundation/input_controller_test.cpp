/*
 * Feeds scripted presses, moves and releases through a real engine and checks the records that the
 * controller hands to its subscribers. The fixture replaces the input module's pointer source and
 * stores a copy of each record beside the name of its event. Tests script the pointer by frame
 * number first, then run the frames and inspect the copies. The last test builds records directly,
 * without a controller.
 */
#include "appcore/foundation/input_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/input/pointer.h"
#include "engine/input/scripted_pointer_source.h"

namespace AppCore {
namespace {

class InputControllerTest : public ::testing::Test {
protected:
    InputControllerTest() : engine_({.fixedStep = 1.0 / 60}) {
        auto source = std::make_unique<engine::ScriptedPointerSource>();
        // The raw pointer is taken before the move, which leaves source empty. The input module
        // owns the script from then on.
        script_ = source.get();
        engine::InputModule::Find()->SetSource(std::move(source));
        // The controller needs the running engine, and the subscriptions below need the instance
        // it provides.
        engine::Object::Create("InputController").AddComponent<InputController>();
        input_ = InputController::Instance();
        input_->OnMouseTouchedEvent.Subscribe(this, [this](const IMouseData& d) { Keep("touched", d); });
        input_->OnMouseHoldEvent.Subscribe(this + 1, [this](const IMouseData& d) { Keep("hold", d); });
        input_->OnMouseReleasedEvent.Subscribe(this + 2,
                                               [this](const IMouseData& d) { Keep("released", d); });
    }
    // Both lists grow together, so kinds_[i] names the event that delivered kept_[i]. Copying is
    // needed because later checks compare records from different frames.
    void Keep(const char* kind, const IMouseData& data) {
        kinds_.push_back(kind);
        kept_.emplace_back(data);
    }

    engine::Engine engine_;
    engine::ScriptedPointerSource* script_ = nullptr;
    IInputController* input_ = nullptr;
    std::vector<std::string> kinds_;
    std::vector<MouseData> kept_;
};

TEST_F(InputControllerTest, HoldRecordsTrailThePointerByOneFrameAndTheReleaseHasTheSums) {
    // Pressed in frame 2, held through frame 4 moving 10 pixels right a frame, released in 5.
    script_->Press(2, {100, 300});
    script_->Move(3, {110, 300});
    script_->Move(4, {120, 300});
    script_->Release(5, {120, 300});
    for (int i = 0; i < 6; ++i)
        engine_.RunFrame();

    // Frame 2 raises both touched and the first hold, frames 3 and 4 a hold each, and frame 5 the
    // release.
    ASSERT_EQ(kinds_, (std::vector<std::string>{"touched", "hold", "hold", "hold", "released"}));
    EXPECT_FALSE(kept_[0].IsTouching());
    EXPECT_FALSE(kept_[1].IsTouching());
    EXPECT_TRUE(kept_[2].IsTouching());
    EXPECT_EQ(kept_[1].FrameDragDelta().x, 0.0f);
    EXPECT_EQ(kept_[2].FrameDragDelta().x, 0.0f);
    // This is the move from 100 to 110 made in frame 3, seen in the hold of frame 4. The move to
    // 120 is added by the release, which makes the sum 20.
    EXPECT_EQ(kept_[3].FrameDragDelta().x, 10.0f);
    EXPECT_EQ(kept_[2].PrevMousePos(), engine::Vec2(100, 300));
    // The first hold has no earlier position, and this is told apart from a position at (0, 0).
    EXPECT_FALSE(kept_[1].PrevMousePos());
    const MouseData& released = kept_[4];
    EXPECT_EQ(released.SummaryDragDelta(), engine::Vec2(20, 0));
    EXPECT_EQ(released.SummaryDragDistance(), 20.0f);
    // The touch began at the start of frame 2 (game time 2/60 s) and the records kept it.
    EXPECT_FLOAT_EQ(released.TouchTimeScaled(), 2.0f / 60);
    EXPECT_FLOAT_EQ(released.TouchTimeUnscaled(), 2.0f / 60);
    // Durations and the position read the clock and the pointer when asked.
    EXPECT_FLOAT_EQ(kept_[0].TouchDurationScaled(), 4.0f / 60);
    EXPECT_EQ(kept_[0].Position(), engine::Vec2(120, 300));

    // After the release the current record is fresh again.
    const MouseData now = input_->MouseData();
    EXPECT_FALSE(now.IsTouching());
    EXPECT_EQ(now.FrameDragDelta(), engine::Vec2(0));
    EXPECT_EQ(now.SummaryDragDelta(), engine::Vec2(0));
    EXPECT_EQ(now.SummaryDragDistance(), 0.0f);
    EXPECT_FALSE(now.PrevMousePos());
}

TEST_F(InputControllerTest, DistanceSumsTheLengthsOfTheMovesNotTheirResult) {
    script_->Press(1, {0, 0});
    script_->Move(2, {3, 4});
    script_->Move(3, {0, 0});
    script_->Release(4, {0, 0});
    for (int i = 0; i < 4; ++i)
        engine_.RunFrame();
    ASSERT_EQ(kinds_.back(), "released");
    // The way from (0, 0) to (3, 4) is 5 long and the way back another 5, so the distance is 10
    // while the summed delta cancels to zero.
    EXPECT_EQ(kept_.back().SummaryDragDistance(), 10.0f);
    EXPECT_EQ(kept_.back().SummaryDragDelta(), engine::Vec2(0));
}

TEST_F(InputControllerTest, ItAsksForOneTouchOnlyAndASecondControllerRemovesItself) {
    EXPECT_FALSE(engine::Pointer::MultiTouchEnabled());
    engine::Object& second = engine::Object::Create("InputController 2");
    second.AddComponent<InputController>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(InputController::Instance(), input_);
}

TEST(MouseData, FreshRecordsCarryTheirStampAndNothingElse) {
    engine::Engine engine({.fixedStep = 0.25});
    engine.RunFrame();
    // The scale halves game time from the second frame on: 0.25 + 0.125 gives 0.375 scaled,
    // against 0.5 unscaled.
    engine::Time::SetTimeScale(0.5f);
    engine.RunFrame();
    const MouseData now = MouseData::GetDefaultFromUpdate();
    EXPECT_FLOAT_EQ(now.TouchTimeScaled(), 0.375f);
    EXPECT_FLOAT_EQ(now.TouchTimeUnscaled(), 0.5f);
    const MouseData given = MouseData::GetDefault(3, 4);
    EXPECT_EQ(given.TouchTimeScaled(), 3.0f);
    EXPECT_EQ(given.TouchTimeUnscaled(), 4.0f);
    EXPECT_FALSE(given.IsTouching());
    EXPECT_FALSE(given.PrevMousePos());
    const MouseData advanced(given, {5, 5});
    EXPECT_TRUE(advanced.IsTouching());
    EXPECT_EQ(advanced.TouchTimeScaled(), 3.0f);
    // The given record has no previous position, so the first advance yields no drag; measuring
    // from the origin would give a false jump of (5, 5). The time stamp is carried over.
    EXPECT_EQ(advanced.FrameDragDelta(), engine::Vec2(0));
    EXPECT_EQ(advanced.PrevMousePos(), engine::Vec2(5, 5));
}

}  // namespace
}  // namespace AppCore
