// Pages: fades in scaled time that block clicks while they run, the start hint's slide and
// the settings panel's folding, with clicks through the UI's pointer path.
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/vertical_layout.h"
#include "ui/pages/base_page.h"
#include "ui/pages/settings_panel.h"
#include "ui/pages/start_screen.h"
#include "ui/ui_kit_fixture.h"

namespace {

using namespace ui_kit_test;
using DaradEzivoduvora::UI::BasePage;
using DaradEzivoduvora::UI::SettingsPanel;
using DaradEzivoduvora::UI::StartScreen;
using engine::ui::Button;
using engine::ui::CanvasGroup;

// Starts a page's fade, the start hint's slide or the settings panel's fold, then advances frames
// and reads alpha, position, scale and whether the canvas group takes input. Clicks go in at
// screen coordinates, so blocking shows in whether a button's handler ran. A fade or fold switches
// the group's input off while it runs and its completion switches it back on, which is why both
// finished and interrupted runs are checked. PagesTest builds its page on request through
// MakePage, while SettingsPanelTest builds its panel in SetUp.
class PagesTest : public UiKitTest {
protected:
    // A full-screen page with a button in it, hidden.
    engine::Object* page = nullptr;
    CanvasGroup* group = nullptr;
    BasePage* basePage = nullptr;
    int clicks = 0;

    void MakePage() {
        page = &Element("WinPage", {540, 1170}, 1000);
        group = &page->AddComponent<CanvasGroup>();
        basePage = &page->AddComponent<BasePage>();
        engine::Object& restart = ImageElement("Restart", {300, 300}, 100, page);
        restart.GetComponent<engine::ui::Rect>()->SetAnchoredPosition({300, 300});
        restart.AddComponent<Button>().OnClick.Subscribe(&clicks, [this] { ++clicks; });
        page->SetActive(false);
    }
    // The button sits at (300, 300) inside a page whose bottom-left corner is at (40, 670).
    void ClickRestart() { Click({340, 970}); }
};

TEST_F(PagesTest, ShowFadesInOnScaledTimeAndTakesClicksOnlyOnceShown) {
    MakePage();
    basePage->Show();
    EXPECT_TRUE(page->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);

    Frames(1);
    EXPECT_FALSE(group->Interactable());
    ClickRestart();
    EXPECT_EQ(clicks, 0);

    Run(0.75 - kStep);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    ClickRestart();
    EXPECT_EQ(clicks, 1);

    // Half speed: the 0.75 s fade-out takes 1.5 s of real time.
    engine::Time::SetTimeScale(0.5f);
    basePage->Hide();
    // At half speed 0.75 s of real time is 0.375 s for the fade, half its length. Out quad has
    // covered 75 % by then, which leaves an alpha of 1 - 0.75 = 0.25.
    Run(0.75);
    EXPECT_TRUE(page->ActiveSelf());
    EXPECT_NEAR(group->Alpha(), 0.25f, 0.02f);  // out quad at half way
    Run(0.75);
    EXPECT_FALSE(page->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(group->Interactable());
}

TEST_F(PagesTest, DeactivatingDuringAFadeStopsItWithoutItsCompletion) {
    MakePage();
    basePage->Show();
    Run(0.3);
    const float stoppedAt = group->Alpha();
    EXPECT_GT(stoppedAt, 0.0f);
    // Deactivation drops the fade and reactivation does not resume it, so alpha stays at the value
    // read above. Input stays off too, because the completion is what would switch it on.
    page->SetActive(false);
    page->SetActive(true);
    Run(1.0);
    EXPECT_FLOAT_EQ(group->Alpha(), stoppedAt);
    EXPECT_FALSE(group->Interactable());  // the completion never ran
    EXPECT_FALSE(basePage->FadeTween().IsActive());
}

TEST_F(PagesTest, StartHintSlidesLeftLinearlyThenHidesBackInPlace) {
    engine::Object& screen = Element("StartScreen", {540, 1170}, 10);
    auto& start = screen.AddComponent<StartScreen>();
    engine::Object& hint = ImageElement("Tutorial", {540, 600}, 200);
    auto& hintButton = hint.AddComponent<Button>();
    int presses = 0;
    hintButton.OnClick.Subscribe(&presses, [&] { ++presses; });
    SetField(start, "_tutorial", RefTo(*hint.GetComponent<engine::ui::Rect>()));
    SetField(start, "_tutBtn", RefTo(hintButton));

    start.Hide();
    Click({540, 600});
    EXPECT_EQ(presses, 0);
    Run(0.5);
    auto* rect = hint.GetComponent<engine::ui::Rect>();
    // The hint covers 100 units in 0.5 s, from 540 to 440, so the whole slide is 200 units in 1 s,
    // as far as the hint is wide here.
    EXPECT_NEAR(rect->AnchoredPosition().x, 440.0f, 0.5f);  // constant speed: half way
    EXPECT_TRUE(hint.ActiveSelf());
    Run(0.5 + kStep);
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 540.0f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 600.0f);

    start.Show();
    EXPECT_TRUE(hint.ActiveSelf());
    Click({540, 600});
    EXPECT_EQ(presses, 1);
}

class SettingsPanelTest : public UiKitTest {
protected:
    engine::Object* panelObject = nullptr;
    engine::Object* list = nullptr;
    SettingsPanel* panel = nullptr;
    CanvasGroup* group = nullptr;

    void SetUp() override {
        UiKitTest::SetUp();
        panelObject = &Element("SettingsPanel", {540, 1170}, 300);
        group = &panelObject->AddComponent<CanvasGroup>();
        list = &Element("List", {0, 0}, 300, panelObject);
        auto& layout = list->AddComponent<engine::ui::VerticalLayout>();
        // The panel is added while its object is inactive, and its fields are filled before
        // activation. Activating it folds the list, so the layout reference has to be in place by
        // then.
        panelObject->SetActive(false);
        panel = &panelObject->AddComponent<SettingsPanel>();
        SetField(*panel, "_verticalLayout", RefTo(layout));
        SetField(*panel, "_canvasGroup", RefTo(*group));
        panelObject->SetActive(true);
    }
};

TEST_F(SettingsPanelTest, UnfoldsAndFoldsOnAlternateCalls) {
    EXPECT_FLOAT_EQ(list->LocalScale().y, 0.0f);
    EXPECT_FALSE(panel->IsOpen());

    panel->OpenClosePanel();
    EXPECT_TRUE(panel->IsOpen());  // at the call, not at the end
    Frames(1);
    EXPECT_FALSE(group->Interactable());
    Run(0.25);
    EXPECT_FLOAT_EQ(list->LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(list->LocalScale().x, 1.0f);
    EXPECT_TRUE(group->Interactable());

    // Twice in a row: closed, and it ends folded.
    panel->OpenClosePanel();
    Frames(3);
    // With the call above, this makes three from the open state: closed, open, closed. The open
    // flag flips on each call even when a fold is cut short, and the last call decides where the
    // list ends.
    panel->OpenClosePanel();
    panel->OpenClosePanel();
    EXPECT_FALSE(panel->IsOpen());
    Run(0.5);
    EXPECT_FLOAT_EQ(list->LocalScale().y, 0.0f);
    EXPECT_TRUE(group->Interactable());
}

TEST_F(SettingsPanelTest, ReactivationAfterItWasLeftOpenShowsItFolded) {
    panel->OpenClosePanel();
    Run(0.5);
    ASSERT_FLOAT_EQ(list->LocalScale().y, 1.0f);
    panelObject->SetActive(false);
    panelObject->SetActive(true);
    // Activation resets the open flag along with the scale. If only the scale were reset, the next
    // call would fold a list that is already folded.
    EXPECT_FLOAT_EQ(list->LocalScale().y, 0.0f);
    EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
