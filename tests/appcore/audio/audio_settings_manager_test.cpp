/*
 * Checks how the volumes and mutes of the master, music and default layers are kept in the device
 * store. Base services are started before audio services, and the second start is where stored
 * values are read into the layers, so a test that needs stored values puts them in first. After
 * that, changes go through the container helpers to a layer, whose events lead to a write under
 * that layer's own key. The last test adds a second settings manager and checks that the first
 * stays in charge.
 */
#include "appcore/audio/audio_settings_manager.h"

#include <gtest/gtest.h>

#include "appcore/audio/audio_container_extensions.h"
#include "appcore/audio/audio_group_manager.h"
#include "audio_fixture.h"
#include "engine/core/object.h"
#include "engine/storage/device_store.h"

namespace {

using AppCore::AudioContainerExtensions;
using AppCore::AudioGroupManager;
using AppCore::AudioSettingsManager;
using velkar_test::TempContent;

class AudioSettingsPersistence : public ::testing::Test {
protected:
    TempContent data;
    // The members depend on their order: the engine takes its data directory from the temporary
    // content, and the store reference is fetched from the engine that is running by then.
    engine::Engine engine{{.fixedStep = 0.1, .dataDir = data.Dir()}};
    engine::DeviceStore& store = engine::DeviceStore::Current();
};

TEST_F(AudioSettingsPersistence, StartUpRestoresTheStoredValuesWithoutWritingBack) {
    store.SetFloat("AudioMasterVolume", 0.3f);
    store.SetInt("AudioDefaultMuted", 2);  // any non-zero reads as muted
    audio_test::StartBaseServices();
    // Counted between the two starts, so that keys the base services may have written are not held
    // against the audio services.
    const int keysBefore = store.KeyCount();
    audio_test::StartAudioServices();

    EXPECT_FLOAT_EQ(AudioSettingsManager::Instance()->Settings().Volume(), 0.3f);
    EXPECT_FALSE(AudioSettingsManager::Instance()->Settings().Mute());
    EXPECT_TRUE(AudioGroupManager::Instance()->DefaultGroup()->Settings().Mute());
    EXPECT_FLOAT_EQ(AudioGroupManager::Instance()->DefaultGroup()->Settings().Volume(), 1.0f);
    EXPECT_FALSE(AudioGroupManager::Instance()->MusicGroup()->Settings().Mute());
    EXPECT_EQ(store.KeyCount(), keysBefore);
    // The 2 is the telltale: muting stores 1, so a write-back at start-up would have replaced it
    // even though the key count stayed the same.
    EXPECT_EQ(store.GetInt("AudioDefaultMuted"), 2);
}

TEST_F(AudioSettingsPersistence, ChangesAreWrittenThroughAtOnce) {
    audio_test::StartBaseServices();
    audio_test::StartAudioServices();
    AppCore::IAudioSettingsManager* settings = AudioSettingsManager::Instance();
    AppCore::IAudioGroup* music = AudioGroupManager::Instance()->MusicGroup();
    AppCore::IAudioGroup* effects = AudioGroupManager::Instance()->DefaultGroup();

    // One float holds both kinds of expected value; for a mute key it is cast to int before the
    // comparison.
    struct Case {
        const char* key;
        std::function<void()> change;
        bool isFloat;
        float expected;
    };
    const Case cases[] = {
        {"AudioMasterVolume", [&] { AudioContainerExtensions::SetVolume(settings, 0.6f); }, true, 0.6f},
        {"AudioMasterMuted", [&] { AudioContainerExtensions::SetMute(settings, true); }, false, 1},
        {"AudioMusicVolume", [&] { AudioContainerExtensions::SetVolume(music, 0.2f); }, true, 0.2f},
        {"AudioMusicMuted", [&] { AudioContainerExtensions::SetMute(music, true); }, false, 1},
        {"AudioDefaultVolume", [&] { AudioContainerExtensions::SetVolume(effects, 0.9f); }, true, 0.9f},
        {"AudioDefaultMuted", [&] { AudioContainerExtensions::SetMute(effects, true); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Checked just before the change, so it also shows that start-up and the earlier cases
        // left this key alone.
        EXPECT_FALSE(store.HasKey(c.key));
        c.change();
        if (c.isFloat) {
            EXPECT_FLOAT_EQ(store.GetFloat(c.key), c.expected);
        } else {
            EXPECT_EQ(store.GetInt(c.key), static_cast<int>(c.expected));
        }
    }

    // A volume written again with its own value is written again; a mute is not.
    store.DeleteKey("AudioMasterVolume");
    store.DeleteKey("AudioMasterMuted");
    AudioContainerExtensions::SetVolume(settings, 0.6f);
    // The master is still muted from the table above, so this write changes nothing, no mute event
    // fires, and the deleted key stays away.
    AudioContainerExtensions::SetMute(settings, true);
    EXPECT_TRUE(store.HasKey("AudioMasterVolume"));
    EXPECT_FALSE(store.HasKey("AudioMasterMuted"));

    // Pitch and pause are never kept.
    const int keys = store.KeyCount();
    AudioContainerExtensions::SetPause(settings, true);
    // The count is enough to catch a new key, whatever name it might have been stored under.
    static_cast<AppCore::AudioSettingsLayer&>(music->Settings()).SetPitch(2.0f);
    EXPECT_EQ(store.KeyCount(), keys);
}

TEST_F(AudioSettingsPersistence, AVolumeTweenWritesEveryStep) {
    audio_test::StartBaseServices();
    audio_test::StartAudioServices();
    AppCore::IAudioGroup* music = AudioGroupManager::Instance()->MusicGroup();
    AudioContainerExtensions::TweenVolume(music, 0.0f, 1.0f);
    float last = 1.0f;
    // Five frames of 0.1 s cover half of the 1 s tween, so the volume is still falling at each
    // check and the strict comparison holds.
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame();
        // The fallback of -1 cannot equal a volume on the way from 1 to 0, so a missing key fails
        // the comparison below.
        const float stored = store.GetFloat("AudioMusicVolume", -1.0f);
        EXPECT_FLOAT_EQ(stored, music->Settings().Volume());
        EXPECT_LT(stored, last);
        last = stored;
    }
}

TEST_F(AudioSettingsPersistence, ASecondSettingsManagerRemovesItself) {
    audio_test::StartBaseServices();
    audio_test::StartAudioServices();
    AppCore::IAudioSettingsManager* first = AudioSettingsManager::Instance();
    auto& master = static_cast<AppCore::AudioSettingsLayer&>(first->Settings());
    // Taken before the second manager exists, as the baseline for the listener count at the end.
    const int listeners = master.OnMute.Count();
    auto& second = engine::Object::Create("Another").AddComponent<AudioSettingsManager>();
    EXPECT_EQ(AudioSettingsManager::Instance(), first);
    EXPECT_TRUE(second.GetObject().IsDestroyed());
    // The second one neither restored nor subscribed anything.
    EXPECT_EQ(master.OnMute.Count(), listeners);
}

}  // namespace
