// The sound button clicked through the UI's pointer path: a second click restarts the sound
// instead of layering another copy over it.
#include "appcore/audio/audio_button.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_module.h"
#include "support/set_field.h"

namespace {

using audio_test::AudioServices;

// Puts one button on a canvas and clicks it at the spot where MakeButton placed it; the two
// methods must agree on that point.
class AudioButtonTest : public AudioServices {
protected:
    AppCore::AudioButton& MakeButton(std::shared_ptr<engine::AudioClip> clip) {
        // Screen and reference resolution are equal, so the canvas needs no scaling and position
        // (100, 100) from the bottom-left anchor matches the pointer position used in Click.
        engine::Screen::SetSize(1080, 2340);
        engine::Object& canvas = engine::Object::Create("Canvas");
        canvas.AddComponent<engine::ui::Canvas>().referenceResolution = {1080, 2340};
        engine::Object& button = engine::Object::Create("Button", canvas);
        auto& rect = button.AddComponent<engine::ui::Rect>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition({100, 100});
        button.AddComponent<engine::ui::Image>();
        auto& audio = button.AddComponent<AppCore::AudioButton>();
        velkar_test::SetField(audio, "_audioClip", std::move(clip));
        return audio;
    }
    // Press and release come at the same point with no frame between them.
    void Click() {
        auto* ui = engine::ui::UiModule::Find();
        ui->PointerPressed({100, 100});
        ui->PointerReleased({100, 100});
    }
};

TEST_F(AudioButtonTest, ASecondClickStopsTheFirstSoundAndStartsItAgain) {
    auto clip = audio_test::MakeClip(0.5f, "button");
    AppCore::AudioButton& button = MakeButton(clip);
    Click();
    AppCore::IAudioStream* first = button.ButtonStream();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Clip(), clip);
    // Five frames of 1/50 s are 0.1 s, so the 0.5 s clip is still playing at the second click.
    RunFrames(5);
    Click();
    AppCore::IAudioStream* second = button.ButtonStream();
    ASSERT_NE(second, nullptr);
    // One stream for the clip means the first was stopped and not layered; the time of 0 below
    // means it began again, where a sound left running would stand near 0.1.
    EXPECT_EQ(AppCore::AudioGroupManager::Instance()->GetStreamsByClip(clip).size(), 1u);
    auto* source = dynamic_cast<AppCore::AudioStream*>(second)->Source();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    // One of the pool's ten copies is in use.
    EXPECT_EQ(IdleStreams(), 9);

    // Another 0.6 s outlasts the restarted 0.5 s clip, so the button has let go of its stream and
    // the copy is idle again.
    RunFrames(30);
    EXPECT_EQ(button.ButtonStream(), nullptr);
    EXPECT_EQ(IdleStreams(), 10);
}

TEST_F(AudioButtonTest, AButtonGoneBeforeItsSoundEndsIsLeftAlone) {
    AppCore::AudioButton& button = MakeButton(audio_test::MakeClip(0.2f));
    Click();
    // The button goes while its 0.2 s sound is still playing; the sound ends about ten frames
    // later, when there is no button to tell. Twenty frames leave room for that, and ten idle
    // copies show the stream was still returned.
    engine::Destroy(button.GetObject());
    RunFrames(20);
    EXPECT_EQ(IdleStreams(), 10);
}

}  // namespace
