// The coin counter and the earned-coins panel: values change at once, labels count from the
// number on display and end exactly on the value.
#include <limits>

#include "appcore/utilities/pool.h"
#include "engine/ui/size_fitter.h"
#include "ui/coins/coins_counter.h"
#include "ui/coins/earned_coins_panel.h"
#include "ui/floating_text/floating_text.h"
#include "ui/floating_text/floating_text_spawner.h"
#include "ui/ui_kit_fixture.h"

namespace {

using namespace ui_kit_test;
using DaradEzivoduvora::UI::CoinsCounter;
using DaradEzivoduvora::UI::EarnedCoinsPanel;
using DaradEzivoduvora::UI::FloatingText;
using DaradEzivoduvora::UI::FloatingTextSpawner;

// Changes coin numbers, advances simulated time and reads what the labels, pooled floating texts
// and transforms show. The counter fixture builds a small widget tree by hand and fills the
// components' fields by name, so a renamed field has to be changed here too. Its tests call
// SetValue, Add or Remove and then use Frames or Run to watch the label, text or bar catch up with
// the stored value. The earned-coins test needs none of that wiring and runs on the plain
// UiKitTest.
class CoinsCounterTest : public UiKitTest {
protected:
    CoinsCounter* counter = nullptr;
    engine::ui::TextLabel* label = nullptr;
    engine::Object* pivot = nullptr;
    AppCore::Pool* pool = nullptr;

    void SetUp() override {
        UiKitTest::SetUp();
        engine::Object& root = Element("Coins", {900, 2200}, 200);
        pivot = &Element("Pivot", {0, 0}, 200, &root);
        engine::Object& text = Element("Value", {0, 0}, 200, pivot);
        label = &text.AddComponent<engine::ui::TextLabel>();
        auto& fitter = root.AddComponent<engine::ui::SizeFitter>();

        engine::Object& area = Element("Floating", {0, 0}, 200, &root);
        engine::Object& prefab = Element("Prefab", {0, 0}, 50, &root);
        auto& prefabLabel = prefab.AddComponent<engine::ui::TextLabel>();
        SetField(prefab.AddComponent<FloatingText>(), "_text", RefTo(prefabLabel));
        prefab.SetActive(false);
        pool = &area.AddComponent<AppCore::Pool>();
        SetField(*pool, "_prefab", engine::Ref<engine::Object>(&prefab));
        auto& spawner = area.AddComponent<FloatingTextSpawner>();
        SetField(spawner, "_pool", RefTo(*pool));
        SetField(spawner, "_fadeDuration", 0.5f);

        counter = &root.AddComponent<CoinsCounter>();
        SetField(*counter, "_txtValue", RefTo(*label));
        SetField(*counter, "_sizeFilter", RefTo(fitter));
        SetField(*counter, "_pivot", RefTo(*pivot->GetComponent<engine::ui::Rect>()));
        SetField(*counter, "_floatingTextSpawner", RefTo(spawner));
        SetField(*counter, "_useFloatingText", true);
        // The count lasts 0.5 s, and the Run calls below are built on it: 0.25 is halfway, 0.5 is
        // the end.
        SetField(*counter, "_updateDuration", 0.5f);
        SetField(*counter, "_addingColor", engine::Color{0, 1, 0, 1});
        SetField(*counter, "_removingColor", engine::Color::Red());
    }

    // Takes the newest text, relying on the pool to append each spawned object at the back of
    // ActiveItems. The empty check comes first because back() on an empty list is undefined. A
    // faded text leaves the list, so call this before the 0.5 s fade is over.
    std::string LastFloatingText() const {
        if (pool->ActiveItems().empty()) return "";
        return pool->ActiveItems().back()->GetComponent<FloatingText>()->Text()->Text();
    }
};

TEST_F(CoinsCounterTest, AddCountsFromTheDisplayedNumberAndEndsOnTheValue) {
    counter->SetValue(10);
    EXPECT_EQ(label->Text(), "10");
    counter->Add(0);
    counter->Add(-5);
    EXPECT_EQ(counter->GetValue(), 10);
    EXPECT_TRUE(pool->ActiveItems().empty());

    counter->Add(5);
    EXPECT_EQ(counter->GetValue(), 15);
    EXPECT_EQ(label->Text(), "10");
    EXPECT_EQ(LastFloatingText(), "+5");
    const engine::Color color = pool->ActiveItems().back()->GetComponent<FloatingText>()->Text()->GetColor();
    EXPECT_EQ(color.g, 1.0f);
    EXPECT_EQ(color.r, 0.0f);

    Run(0.25);
    const int midway = std::stoi(label->Text());
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 15);

    // A second add while counting starts from what is shown and ends on the new value.
    counter->Add(5);
    EXPECT_EQ(counter->GetValue(), 20);
    Frames(1);
    // Not from the old target (15) nor from the old start (10): one frame on from the display.
    const int afterAFrame = std::stoi(label->Text());
    EXPECT_GE(afterAFrame, midway);
    EXPECT_LT(afterAFrame, 15);
    Run(0.5);
    EXPECT_EQ(label->Text(), "20");
}

// Counting stops at the ends of int instead of overflowing into the other sign.
TEST_F(CoinsCounterTest, TheValueStopsAtTheEndsOfTheRange) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    // The start leaves room for 2 while 5 are added, so a plain int sum would pass the maximum by
    // 3, which is undefined for a signed type. The next add finds no room at all and the value
    // stays put.
    counter->SetValue(kMost - 2);
    counter->Add(5);
    EXPECT_EQ(counter->GetValue(), kMost);
    counter->Add(kMost);
    EXPECT_EQ(counter->GetValue(), kMost);
    counter->SetValue(kLeast + 2);
    counter->Remove(5);
    EXPECT_EQ(counter->GetValue(), kLeast);
    // The text shows the amount asked for, 5, although the value could only drop by 2.
    EXPECT_EQ(LastFloatingText(), "-5");
    Run(1.0);
    EXPECT_EQ(counter->GetValue(), kLeast);
}

TEST_F(CoinsCounterTest, RemoveMayGoBelowZero) {
    counter->SetValue(2);
    counter->Remove(3);
    EXPECT_EQ(counter->GetValue(), -1);
    EXPECT_EQ(LastFloatingText(), "-3");
    Run(0.5 + kStep);
    EXPECT_EQ(label->Text(), "-1");
}

TEST_F(CoinsCounterTest, TextPulseAndBarShiftStartWithTheCount) {
    SetField(*counter, "_useTextScale", true);
    SetField(*counter, "_useBarShift", true);
    SetField(*counter, "_anchorShift", engine::Vec2{20, 0});
    SetField(*counter, "_shiftDuration", 0.4f);
    counter->SetValue(0);
    counter->Add(1);
    Frames(1);  // the count's first frame starts both; they step from the next frame on
    // The pulse is at 1.1 after 0.3 s and back at 1 after 0.6 s. The 0.4 s bar shift is over by
    // then too, so the pivot must be back at 0.
    Run(0.3);
    EXPECT_NEAR(label->GetObject().LocalScale().x, 1.1f, 1e-4f);
    Run(0.3);
    EXPECT_NEAR(label->GetObject().LocalScale().x, 1.0f, 1e-4f);
    auto* pivotRect = pivot->GetComponent<engine::ui::Rect>();
    EXPECT_FLOAT_EQ(pivotRect->AnchoredPosition().x, 0.0f);
}

TEST_F(CoinsCounterTest, BarShiftGoesOutAndBackInHalves) {
    SetField(*counter, "_useBarShift", true);
    SetField(*counter, "_anchorShift", engine::Vec2{20, 10});
    SetField(*counter, "_shiftDuration", 0.4f);
    counter->Add(1);
    Frames(1);
    auto* pivotRect = pivot->GetComponent<engine::ui::Rect>();
    // The shift duration covers the whole trip, so 0.4 s means 0.2 s out and 0.2 s back: the full
    // (20, 10) is reached at 0.2 s and gone at 0.4 s.
    Run(0.2);
    EXPECT_NEAR(pivotRect->AnchoredPosition().x, 20.0f, 1e-3f);
    EXPECT_NEAR(pivotRect->AnchoredPosition().y, 10.0f, 1e-3f);
    Run(0.2);
    EXPECT_NEAR(pivotRect->AnchoredPosition().x, 0.0f, 1e-3f);
}

TEST_F(UiKitTest, EarnedCoinsPanelCountsUpAndEndsExactlyOnTheValue) {
    engine::Object& text = Element("Earned", {540, 1170}, 200);
    auto& label = text.AddComponent<engine::ui::TextLabel>();
    auto& panel = text.AddComponent<EarnedCoinsPanel>();
    SetField(panel, "_txtValue", RefTo(label));

    panel.SetValue(0).AnimateTo(10);
    EXPECT_EQ(label.Text(), "0");
    // No duration is set here, so the panel's own default applies, and the checks fit 0.3 s.
    // Halfway, out quad gives 1 - 0.5 * 0.5 = 0.75, so 7.5 of 10, and the label drops the
    // fraction.
    Run(0.15);
    EXPECT_EQ(label.Text(), "7");  // out quad: 75 % of the way at half time, truncated
    Run(0.15);
    EXPECT_EQ(label.Text(), "10");
    EXPECT_FALSE(panel.UpdateTween().IsActive());
}

}  // namespace
