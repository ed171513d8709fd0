// The progress bar: clamped values, fill animations that replace each other, labels, the
// emblem's punch finishing on deactivation, and the slide on and off the screen.
#include "ui/progress/progress_bar.h"
#include "ui/animations/anchor_move_animation.h"
#include "ui/ui_kit_fixture.h"

namespace {

using namespace ui_kit_test;
using DaradEzivoduvora::UI::AnchorMoveAnimation;
using DaradEzivoduvora::UI::ProgressBar;

// Sets values on a progress bar, punches its emblem or slides it, then reads the fill, labels,
// scale and position after a set time. SetUp switches the bar object off, adds the components,
// fills their fields by name and switches it on last, so activation finds the references in place.
// Two tests switch the object off again to reach what the bar does on deactivation or on the next
// activation.
class ProgressBarTest : public UiKitTest {
protected:
    engine::Object* barObject = nullptr;
    ProgressBar* bar = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::Object* emblem = nullptr;
    engine::ui::TextLabel* inRect = nullptr;
    engine::ui::TextLabel* above = nullptr;

    void SetUp() override {
        UiKitTest::SetUp();
        barObject = &Element("ProgressBar", {540, 2200}, 600);
        barObject->SetActive(false);
        fill = &barObject->AddComponent<engine::ui::Image>();
        fill->SetImageType(engine::ui::ImageType::Filled);
        emblem = &ImageElement("Emblem", {580, 50}, 80, barObject);
        inRect = &Element("LevelInRect", {0, 0}, 80, barObject).AddComponent<engine::ui::TextLabel>();
        above = &Element("LevelAbove", {0, 80}, 80, barObject).AddComponent<engine::ui::TextLabel>();
        auto& slide = barObject->AddComponent<AnchorMoveAnimation>();
        SetField(slide, "_startPos", engine::Vec2{540, 2200});
        SetField(slide, "_endPos", engine::Vec2{540, 2600});
        SetField(slide, "_duration", 0.5f);
        bar = &barObject->AddComponent<ProgressBar>();
        SetField(*bar, "_fillImage", RefTo(*fill));
        SetField(*bar, "_finishEmblem", RefTo(*emblem->GetComponent<engine::ui::Rect>()));
        SetField(*bar, "_showHideAnimation", RefTo(slide));
        SetField(*bar, "_txtLevelInRect", RefTo(*inRect));
        SetField(*bar, "_txtLevelAbove", RefTo(*above));
        SetField(*bar, "_punch", engine::Vec3{0.5f, 0.5f, 0.5f});
        SetField(*bar, "_duration", 0.5f);
        barObject->SetActive(true);
    }
};

TEST_F(ProgressBarTest, ValuesAreClampedAndAZeroDurationFillsAtTheNextStep) {
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    struct Case {
        float set;
        float stored;
    };
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.25f, 0.25f}}) {
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->Value(), c.stored) << c.set;
        Frames(1);
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.stored) << c.set;
    }
    // The image holds its fill within [0, 1] by itself, so only a fill on its way shows what
    // the bar aims at: halfway through a linear second, from the other end.
    struct Halfway {
        float from;
        float set;
        float halfway;
    };
    // Without the clamp the first case would stand at 0.85, halfway from 0 to 1.7, and the second
    // at 0.4, halfway from 1 to -0.2. With targets held to 1 and 0 both stand at 0.5.
    for (const Halfway& c : {Halfway{0.0f, 1.7f, 0.5f}, Halfway{1.0f, -0.2f, 0.5f}}) {
        bar->SetValue(c.from);
        // A value set without a duration lands within one frame, so the timed fill below starts
        // from c.from.
        Frames(1);
        bar->SetValue(c.set, 1.0f, engine::Ease::Linear);
        Run(0.5);
        EXPECT_NEAR(fill->FillAmount(), c.halfway, 1e-3f) << c.set;
    }
}

TEST_F(ProgressBarTest, ANewFillStopsTheRunningOneWhereItIs) {
    bar->SetValue(1.0f, 1.0f, engine::Ease::Linear);
    Run(0.5);
    ASSERT_NEAR(fill->FillAmount(), 0.5f, 1e-3f);
    // The new fill takes its full 1 s for the shorter way from 0.5 to 0, so half its time leaves
    // 0.25. Starting from 1 it would stand at 0.5.
    bar->SetValue(0.0f, 1.0f, engine::Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(fill->FillAmount(), 0.25f, 1e-3f);  // from 0.5 down, not from 1
    Run(0.5);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
}

TEST_F(ProgressBarTest, LevelLabels) {
    bar->SetLevelNumber(12);
    EXPECT_EQ(inRect->Text(), "12");
    EXPECT_EQ(above->Text(), "12");
    // The flag is set on a bar that is already active, so it acts at the next activation, which
    // writes 1 over the 12 set above.
    SetField(*bar, "_updateOnEnable", true);
    barObject->SetActive(false);
    barObject->SetActive(true);
    EXPECT_EQ(inRect->Text(), "1");
    EXPECT_EQ(above->Text(), "1");
}

TEST_F(ProgressBarTest, DeactivationDuringAPunchFinishesIt) {
    bool completed = false;
    bar->PunchFinishEmblem().OnComplete([&] { completed = true; });
    Run(0.1);
    EXPECT_NE(emblem->LocalScale().x, 1.0f);
    // A punch stopped midway would leave the emblem at an odd size, so deactivation runs it to its
    // end: the scale is back at 1 and the callback has run when SetActive returns.
    barObject->SetActive(false);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(emblem->LocalScale().x, 1.0f);
}

TEST_F(ProgressBarTest, ShowAndHideJumpToTheirStartAndSlide) {
    auto* rect = barObject->GetComponent<engine::ui::Rect>();
    bar->Hide();
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{540, 2200}));
    Run(0.5);
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{540, 2600}));
    // Show plays the same slide backwards, from _endPos to _startPos.
    bar->Show();
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{540, 2600}));
    Run(0.5);
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{540, 2200}));
}

}  // namespace
