// Scalable buttons pulsing on pointer clicks, the sprite toggle's fade, pointer-down lists
// and the rotation toggle with the settings panel it turns beside.
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprite.h"
#include "engine/ui/vertical_layout.h"
#include "ui/buttons/image_sprite_toggle.h"
#include "ui/buttons/pointer_down_button.h"
#include "ui/buttons/rotation_toggle_anim.h"
#include "ui/buttons/scalable_button.h"
#include "ui/pages/settings_panel.h"
#include "ui/ui_kit_fixture.h"

namespace ui_kit_test {

// Records the scene-wired calls it receives, with the game time of each.
class CallRecorder : public engine::Component {
    VELKAR_REFLECTED(CallRecorder);

public:
    std::vector<std::pair<std::string, float>> calls;
    void Down() { calls.emplace_back("Down", engine::Time::GameTime()); }
    void Up() { calls.emplace_back("Up", engine::Time::GameTime()); }
};

}  // namespace ui_kit_test

// Registers the methods under the names that Call puts in a binding's operation; renaming one here
// means changing the strings passed to Call too.
VELKAR_REFLECT(ui_kit_test::CallRecorder) {
    type.Operation("Down", &CallRecorder::Down).Operation("Up", &CallRecorder::Up);
}

namespace {

using namespace ui_kit_test;
using DaradEzivoduvora::UI::ImageSpriteToggle;
using DaradEzivoduvora::UI::PointerDownButton;
using DaradEzivoduvora::UI::RotationToggleAnim;
using DaradEzivoduvora::UI::ScalableButton;

// Builds by hand the kind of binding a scene would wire: a target object and the name of the
// operation to run on it.
engine::ui::EventBinding Call(engine::Object& target, const std::string& operation) {
    engine::ui::EventBinding binding;
    binding.target = engine::Ref<engine::Object>(&target);
    binding.operation = operation;
    return binding;
}

// Sets up a scalable button whose OnDown and OnUp lists both lead to one recorder on a separate
// object. The recorder therefore stays active when the button's own object is switched off. The
// pointers are only borrowed from the objects created in SetUp.
class ScalableButtonTest : public UiKitTest {
protected:
    engine::Object* object = nullptr;
    ScalableButton* button = nullptr;
    CallRecorder* recorder = nullptr;

    void SetUp() override {
        // The base set-up goes first, since the elements below are built on what it prepares.
        UiKitTest::SetUp();
        object = &ImageElement("Play", {540, 540}, 200);
        object->AddComponent<engine::ui::Button>();
        button = &object->AddComponent<ScalableButton>();
        engine::Object& listener = engine::Object::Create("Listener");
        recorder = &listener.AddComponent<CallRecorder>();
        button->OnDown.push_back(Call(listener, "Down"));
        button->OnUp.push_back(Call(listener, "Up"));
    }
};

// One pulse lasts 0.3 s: the button shrinks for 0.15 s, raises Down at its smallest, grows back
// for 0.15 s and raises Up. The second click lands at 0.075 s. Had it restarted the pulse, Down
// would come near 0.225 s, outside the tolerance of one and a half steps.
TEST_F(ScalableButtonTest, AClickPulsesAndRaisesDownThenUpWhileFurtherClicksAreDropped) {
    const float start = engine::Time::GameTime();
    Click({540, 540});
    Run(0.075);
    EXPECT_LT(object->LocalScale().x, 1.0f);
    Click({540, 540});  // during the pulse: dropped
    Run(0.3);
    ASSERT_EQ(recorder->calls.size(), 2u);
    EXPECT_EQ(recorder->calls[0].first, "Down");
    EXPECT_NEAR(recorder->calls[0].second - start, 0.15f, 1.5 * kStep);
    EXPECT_EQ(recorder->calls[1].first, "Up");
    EXPECT_NEAR(recorder->calls[1].second - start, 0.30f, 1.5 * kStep);
    EXPECT_FLOAT_EQ(object->LocalScale().x, 1.0f);

    // After the pulse a click runs a new one from the size the button has then.
    object->SetLocalScale({2, 2, 2});
    Click({540, 540});
    Run(0.15);
    // The pulse shrinks to nine tenths of the size it starts from: 2 * 0.9 = 1.8, then back to 2
    // and not to 1.
    EXPECT_NEAR(object->LocalScale().x, 1.8f, 1e-4f);
    Run(0.15);
    EXPECT_EQ(recorder->calls.size(), 4u);
    EXPECT_FLOAT_EQ(object->LocalScale().x, 2.0f);
}

TEST_F(ScalableButtonTest, NotInteractableIgnoresClicksAndScaleAndSwitchesTheControl) {
    button->SetInteractable(false);
    EXPECT_FALSE(object->GetComponent<engine::ui::Button>()->Interactable());
    Click({540, 540});
    // Calls the pulse directly, past the click, to show that Scale itself checks for being
    // interactable. The 0.5 s run is longer than a whole pulse, so a late call would be recorded.
    button->Scale(false);
    Run(0.5);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FLOAT_EQ(object->LocalScale().x, 1.0f);
}

TEST_F(ScalableButtonTest, AutoDisableSwitchesTheButtonOffAfterUp) {
    bool upSeenActive = false;
    // The callback notes whether the object is still active at that moment, which proves the
    // order: first Up, then the switch-off. The wired lists are raised as well, hence the two
    // recorded calls.
    button->Scale(true, {}, [&] { upSeenActive = object->ActiveSelf(); });
    Run(0.3 + kStep);
    EXPECT_TRUE(upSeenActive);
    EXPECT_EQ(recorder->calls.size(), 2u);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(UiKitTest, SpriteToggleFadesOutAndInEvenToTheSpriteItShows) {
    engine::Object& icon = engine::Object::Create("Icon", *canvas);
    icon.AddComponent<engine::ui::Rect>();
    auto& image = icon.AddComponent<engine::ui::Image>();
    auto on = std::make_shared<engine::ui::Sprite>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    auto off = std::make_shared<engine::ui::Sprite>(1, 1, std::vector<std::uint8_t>{0, 0, 0, 255});
    image.SetSprite(on);
    // Inactive until the off sprite is set, so that the toggle wakes with both sprites in place.
    icon.SetActive(false);
    auto& toggle = icon.AddComponent<ImageSpriteToggle>();
    SetField(toggle, "_offTogglSprite", off);
    icon.SetActive(true);

    // The image already shows this sprite, yet the full fade is expected: alpha reaches 0 at 0.15
    // s and 1 again at 0.3 s.
    toggle.Toggle(true);
    Run(0.15);
    EXPECT_NEAR(image.Alpha(), 0.0f, 1e-4f);
    Run(0.15);
    EXPECT_FLOAT_EQ(image.Alpha(), 1.0f);
    EXPECT_EQ(image.GetSprite(), on);

    toggle.Toggle(false);
    // At 0.1 s the fade out is not over, so the old sprite must still show; the swap has to wait
    // until the image is invisible.
    Run(0.1);
    EXPECT_EQ(image.GetSprite(), on);  // still fading out
    Run(0.2);
    EXPECT_EQ(image.GetSprite(), off);
    EXPECT_FLOAT_EQ(image.Alpha(), 1.0f);
}

TEST_F(UiKitTest, PointerDownButtonRaisesItsListOnThePressItself) {
    engine::Object& control = ImageElement("Steer", {300, 300}, 200);
    auto& down = control.AddComponent<PointerDownButton>();
    engine::Object& listener = engine::Object::Create("Listener");
    auto& recorder = listener.AddComponent<CallRecorder>();
    down.PointerDown.push_back(Call(listener, "Down"));
    // Press and release are sent separately here, so the count after each shows that the press
    // raises the list and the release adds nothing.
    ui->PointerPressed({300, 300});
    EXPECT_EQ(recorder.calls.size(), 1u);
    ui->PointerReleased({300, 300});
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(UiKitTest, RotationToggleTurnsBackFromMidTurnAndRestsOnActivation) {
    engine::Object& arrow = Element("Arrow");
    arrow.SetActive(false);
    auto& rotation = arrow.AddComponent<RotationToggleAnim>();
    SetField(rotation, "_duration", 0.5f);
    // With a linear ease half the duration gives half the angle, 45 of 90 degrees.
    SetField(rotation, "_ease", engine::Ease::Linear);
    SetField(rotation, "_targetRotation", engine::Vec3{0, 0, 90});
    arrow.SetActive(true);

    rotation.Rotate();
    Run(0.25);
    const float midTurn = arrow.LocalEulerAngles().z;
    EXPECT_NEAR(midTurn, 45.0f, 2.0f);
    rotation.Rotate();  // turns back from where it is
    // The flag flips in the call to Rotate, not at the end of the turn, so a further call in
    // mid-turn knows which way to go.
    EXPECT_FALSE(rotation.IsBackwards());
    Frames(1);
    EXPECT_LT(arrow.LocalEulerAngles().z, midTurn);
    Run(0.5);
    EXPECT_NEAR(arrow.LocalEulerAngles().z, 0.0f, 1e-3f);
    rotation.Rotate();
    Run(0.5 + kStep);
    EXPECT_NEAR(arrow.LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_TRUE(rotation.IsBackwards());

    // Activation puts the arrow back to 0 and clears the direction. With a stale flag the next
    // Rotate would head for 0 instead of 90.
    arrow.SetActive(false);
    arrow.SetActive(true);
    EXPECT_NEAR(arrow.LocalEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_FALSE(rotation.IsBackwards());
    rotation.Rotate();
    Run(0.5 + kStep);
    EXPECT_NEAR(arrow.LocalEulerAngles().z, 90.0f, 1e-3f);
}

// The settings button as the level scene wires it: one tap folds or unfolds the panel and
// turns the gear. Quick taps, within the gear's turn, leave the two in step.
TEST_F(UiKitTest, QuickTapsOnTheSettingsButtonKeepTheGearInStepWithThePanel) {
    engine::Object& panelObject = Element("SettingsPanel", {540, 1500}, 300);
    auto& group = panelObject.AddComponent<engine::ui::CanvasGroup>();
    engine::Object& list = Element("List", {0, 0}, 300, &panelObject);
    auto& layout = list.AddComponent<engine::ui::VerticalLayout>();
    panelObject.SetActive(false);
    auto& panel = panelObject.AddComponent<DaradEzivoduvora::UI::SettingsPanel>();
    SetField(panel, "_verticalLayout", RefTo(layout));
    SetField(panel, "_canvasGroup", RefTo(group));
    panelObject.SetActive(true);

    engine::Object& gear = ImageElement("SettingsButton", {100, 2200}, 130);
    gear.SetActive(false);
    auto& rotation = gear.AddComponent<RotationToggleAnim>();
    SetField(rotation, "_duration", 0.25f);
    SetField(rotation, "_targetRotation", engine::Vec3{0, 0, -90});
    gear.SetActive(true);
    // A single click drives both parts, each of which keeps its own idea of open or turned;
    // nothing else ties them together. The handler captures the panel and the rotation by
    // reference, so both must outlive the clicks.
    gear.AddComponent<engine::ui::Button>().OnClick.Subscribe(&gear, [&] {
        panel.OpenClosePanel();
        rotation.Rotate();
    });

    // Euler angles come back in any equal turn (-90 as 270).
    auto at = [&](float degrees) {
        // The remainder is the shortest way round between two angles: for a reading of 270 and a
        // wanted -90 the difference is 360, which leaves 0.
        return std::abs(std::remainder(gear.LocalEulerAngles().z - degrees, 360.0f)) < 1e-2f;
    };
    auto gearTurned = [&] { return at(-90.0f); };
    auto gearAtRest = [&] { return at(0.0f); };
    // Every gap is shorter than the 0.25 s turn, so the second tap always lands in mid-turn. Two
    // taps cancel out, which leaves the panel folded and the gear at rest for the next pass.
    for (const double gap : {0.05, 0.1, 0.2}) {
        SCOPED_TRACE(gap);
        Click({100, 2200});
        Run(gap);
        Click({100, 2200});
        Run(0.5);
        EXPECT_FALSE(panel.IsOpen());
        EXPECT_FLOAT_EQ(list.LocalScale().y, 0.0f);
        EXPECT_TRUE(gearAtRest()) << gear.LocalEulerAngles().z;
    }
    // A single tap after the pairs shows that the two still move together, and that the earlier
    // checks did not pass merely because nothing reacted.
    Click({100, 2200});
    Run(0.5);
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_FLOAT_EQ(list.LocalScale().y, 1.0f);
    EXPECT_TRUE(gearTurned()) << gear.LocalEulerAngles().z;
}

}  // namespace
