// A sound button clicked through the UI's pointer path: a second click while the first sound
// plays stops it and starts the sound again; once a sound ends the button forgets it.
#include "appcore/audio/audio_button.h"

#include "appcore/audio/audio_stream.h"
#include "audio_fixture.h"
#include "engine/core/reflection.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_module.h"

namespace audio_test {
namespace {

class AudioButtonTest : public AudioServices {};

TEST_F(AudioButtonTest, AClickRestartsTheSoundInsteadOfLayeringIt) {
    engine::Screen::SetSize(1080, 2340);
    engine::Object& canvas = engine::Object::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>().referenceResolution = {1080, 2340};
    engine::Object& object = engine::Object::Create("SoundButton", canvas);
    auto& rect = object.AddComponent<engine::ui::Rect>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetAnchoredPosition({100, 100});
    object.AddComponent<engine::ui::Image>();
    auto& button = object.AddComponent<AppCore::AudioButton>();
    auto clip = MakeClip(0.5f, "click");
    const engine::FieldInfo* field = button.Type()->FindField("_audioClip");
    ASSERT_NE(field, nullptr);
    *static_cast<std::shared_ptr<engine::AudioClip>*>(
        field->address(static_cast<engine::Component*>(&button))) = clip;
    auto* ui = engine::ui::UiModule::Find();
    auto click = [&] {
        ui->PointerPressed({100, 100});
        ui->PointerReleased({100, 100});
    };

    click();
    AppCore::AudioStream* first = button.ButtonStream();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Clip(), clip);
    RunFrames(5);
    click();
    AppCore::AudioStream* second = button.ButtonStream();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<int>(StreamPool().ActiveItems().size()), 1);  // the first went back

    RunFrames(30);  // 0.6 s: the sound has ended
    EXPECT_EQ(button.ButtonStream(), nullptr);
    EXPECT_EQ(static_cast<int>(StreamPool().ActiveItems().size()), 0);
}

}  // namespace
}  // namespace audio_test
