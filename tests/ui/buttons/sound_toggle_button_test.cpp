// The sound switch, clicked as a person would: with sound on the toggle is off and shows the
// on sprite; a click mutes the master layer, shows the off sprite and plays the click sound.
#include "ui/buttons/sound_toggle_button.h"
#include "appcore/audio/audio_settings_manager.h"
#include "appcore/audio/i_audio_stream.h"
#include "gameplay/sfx/sfx_manager.h"
#include "ui/ui_kit_fixture.h"

namespace {

using namespace ui_kit_test;

class SoundToggleTest : public UiKitTest {
protected:
    void WriteContent() override { WriteServiceSettings(); }
};

TEST_F(SoundToggleTest, AClickMutesTheMasterLayerSwapsTheSpriteAndPlaysTheClick) {
    StartServices();
    StartAudioServices();
    auto button = MakeClip("button");
    engine::Object::Create("SFXManager").AddComponent<Velkar::SFXManager>().ButtonClip = button;

    engine::Object& object =
        SpriteSwitch<DaradEzivoduvora::UI::SoundToggleButton>("SoundSwitch", {200, 200}, 120);
    auto& toggle = *object.GetComponent<engine::ui::Toggle>();
    const auto on = object.GetComponent<DaradEzivoduvora::UI::ImageSpriteToggle>()->OnSprite();
    const auto off = object.GetComponent<DaradEzivoduvora::UI::ImageSpriteToggle>()->OffSprite();
    Frames(1);
    Run(0.4);
    auto& master = AppCore::AudioSettingsManager::Instance()->Settings();
    EXPECT_FALSE(master.Mute());
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(object.GetComponent<engine::ui::Image>()->GetSprite(), on);
    EXPECT_EQ(ButtonSoundsPlaying(button), 0);

    Click({200, 200});
    EXPECT_TRUE(master.Mute());
    EXPECT_TRUE(AppCore::DataManager::Instance()->DataContainer().AudioMasterMuted());
    EXPECT_EQ(ButtonSoundsPlaying(button), 1);
    Run(0.4);
    EXPECT_EQ(object.GetComponent<engine::ui::Image>()->GetSprite(), off);

    Click({200, 200});
    EXPECT_FALSE(master.Mute());
    Run(0.4);
    EXPECT_EQ(object.GetComponent<engine::ui::Image>()->GetSprite(), on);
}

}  // namespace
