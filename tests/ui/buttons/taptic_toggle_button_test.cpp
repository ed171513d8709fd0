// The vibration switch, clicked as a person would: it stores the setting, shows it and gives a
// medium pulse that is felt only when vibration has just been switched on.
#include "ui/buttons/taptic_toggle_button.h"
#include "appcore/persistence/data_manager.h"
#include "ui/ui_kit_fixture.h"

namespace {

using namespace ui_kit_test;

class TapticToggleTest : public UiKitTest {
protected:
    void WriteContent() override { WriteServiceSettings(); }

    engine::Object* MakeSwitch() {
        return &SpriteSwitch<DaradEzivoduvora::UI::TapticToggleButton>("VibrationSwitch", {200, 200}, 120);
    }
};

TEST_F(TapticToggleTest, SwitchingStoresTheSettingAndPulsesOnlyWhenSwitchedOn) {
    StartServices();
    engine::Object* object = MakeSwitch();
    auto* toggle = object->GetComponent<engine::ui::Toggle>();
    auto* image = object->GetComponent<engine::ui::Image>();
    auto* sprites = object->GetComponent<DaradEzivoduvora::UI::ImageSpriteToggle>();
    Frames(1);  // the scene start reads the stored switch
    EXPECT_TRUE(toggle->IsOn());
    Run(0.4);
    EXPECT_EQ(image->GetSprite(), sprites->OnSprite());
    EXPECT_TRUE(HapticsPlayed().empty());

    Click({200, 200});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(AppCore::DataManager::Instance()->DataContainer().TapticEnabled());
    EXPECT_TRUE(HapticsPlayed().empty());
    Run(0.4);
    EXPECT_EQ(image->GetSprite(), sprites->OffSprite());

    Click({200, 200});
    EXPECT_TRUE(AppCore::DataManager::Instance()->DataContainer().TapticEnabled());
    EXPECT_EQ(HapticsPlayed(), (std::vector<int>{5}));  // medium impact
}

TEST_F(TapticToggleTest, AStoredOffSwitchStartsOff) {
    StartServices();
    AppCore::TapticManager::Instance()->SetEnabled(false);
    engine::Object* object = MakeSwitch();
    Frames(1);
    EXPECT_FALSE(object->GetComponent<engine::ui::Toggle>()->IsOn());
    Run(0.4);
    auto* sprites = object->GetComponent<DaradEzivoduvora::UI::ImageSpriteToggle>();
    EXPECT_EQ(object->GetComponent<engine::ui::Image>()->GetSprite(), sprites->OffSprite());
}

}  // namespace
