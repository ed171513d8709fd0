/*
 * Checks a settings layer, which holds volume, pitch, mute and pause and raises an event when they
 * are written, and the container helpers that drive such a layer through a group. The fixture
 * hooks an event log to the layer, so a test writes values and then compares the recorded lines,
 * order included. Tweens advance as frames are run, 0.1 s per frame, so the tests count frames to
 * know how far a tween has come. The last two tests go through the helpers, first with a real
 * group and then with a null one.
 */
#include "appcore/audio/audio_settings_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appcore/audio/audio_container_extensions.h"
#include "appcore/audio/audio_group.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using AppCore::AudioSettingsLayer;

// Every event of a layer, in the order they fire, as "volume 1", "mute false", ...
struct EventLog {
    std::vector<std::string> lines;
    // The callbacks capture this, so the log has to stay at one address, and the layer must not
    // fire once the log is gone.
    explicit EventLog(AudioSettingsLayer& layer) {
        layer.OnVolumeChanged.Subscribe(this, [this](float v) { lines.push_back("volume " + Number(v)); });
        layer.OnPitchChanged.Subscribe(this, [this](float v) { lines.push_back("pitch " + Number(v)); });
        layer.OnMute.Subscribe(
            this, [this](bool v) { lines.push_back(std::string("mute ") + (v ? "true" : "false")); });
        layer.OnPause.Subscribe(
            this, [this](bool v) { lines.push_back(std::string("pause ") + (v ? "true" : "false")); });
    }
    // Drops trailing zeros so that expected lines stay short. std::to_string gives six decimals:
    // 0.5 comes out as 0.500000 and is cut to 0.5, while 1 goes from 1.000000 to "1." and then to
    // "1".
    static std::string Number(float v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
};

class AudioSettingsLayerTest : public ::testing::Test {
protected:
    engine::Engine engine{{.fixedStep = 0.1}};
    AudioSettingsLayer layer;
    // Has to follow the layer: members are built in declaration order, and this one subscribes to
    // the layer while it is being built.
    EventLog events{layer};
};

TEST_F(AudioSettingsLayerTest, VolumeAndPitchFireOnEveryWriteMuteAndPauseOnlyOnChange) {
    layer.SetVolume(1.0f);
    layer.SetVolume(0.5f);
    layer.SetPitch(1.0f);
    layer.SetMute(false);
    layer.SetPause(false);
    layer.SetMute(true);
    layer.SetMute(true);
    layer.SetPause(true);
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"volume 1", "volume 0.5", "pitch 1", "mute true", "pause true"}));
    // Nothing clamps a layer: products of layers may go anywhere.
    layer.SetVolume(3.0f);
    layer.SetPitch(-1.0f);
    EXPECT_EQ(layer.Volume(), 3.0f);
    EXPECT_EQ(layer.Pitch(), -1.0f);
}

TEST_F(AudioSettingsLayerTest, ResetFiresVolumePitchAndOnlyTheFlagsThatWereSet) {
    layer.SetVolume(0.2f);
    layer.SetMute(true);
    events.lines.clear();
    layer.Reset();
    // Pause was not set, so it gives no line, while pitch fires although it already was 1.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"volume 1", "pitch 1", "mute false"}));
    EXPECT_EQ(layer.Volume(), 1.0f);
    EXPECT_FALSE(layer.Mute());
}

TEST_F(AudioSettingsLayerTest, VolumeTweenStepsTheVolumeUntilAVolumeWriteStopsIt) {
    engine::Tween tween = layer.TweenVolume(0.0f, 1.0f);
    EXPECT_TRUE(tween.IsActive());
    engine.RunFrame();
    engine.RunFrame();
    ASSERT_FALSE(events.lines.empty());
    const float stepped = layer.Volume();
    EXPECT_LT(stepped, 1.0f);
    EXPECT_GT(stepped, 0.0f);
    EXPECT_EQ(events.lines.back(), "volume " + EventLog::Number(stepped));

    layer.SetPitch(2.0f);  // leaves the tween alone
    engine.RunFrame();
    EXPECT_LT(layer.Volume(), stepped);
    EXPECT_TRUE(tween.IsActive());

    layer.SetVolume(0.7f);
    EXPECT_FALSE(tween.IsActive());
    events.lines.clear();
    // Twenty frames are 2 s, longer than the whole 1 s tween, so a tween that had survived the
    // write would show up as events.
    for (int i = 0; i < 20; ++i)
        engine.RunFrame();
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(layer.Volume(), 0.7f);
}

TEST_F(AudioSettingsLayerTest, TweensReachTheirEndAndANewOneReplacesTheOld) {
    engine::Tween first = layer.TweenVolume(0.0f, 1.0f);
    engine.RunFrame();
    engine::Tween second = layer.TweenVolume(0.5f, 0.3f);
    // Starting the second tween ends the first within the call, before another frame runs.
    EXPECT_FALSE(first.IsActive());
    // Ten frames make 1 s, well past the end of the 0.3 s tween.
    for (int i = 0; i < 10; ++i)
        engine.RunFrame();
    EXPECT_FALSE(second.IsActive());
    EXPECT_FLOAT_EQ(layer.Volume(), 0.5f);

    engine::Tween third = layer.TweenVolume(1.0f, 1.0f);
    layer.StopTween();
    EXPECT_FALSE(third.IsActive());
    layer.StopTween();  // none left: nothing happens
}

TEST_F(AudioSettingsLayerTest, ContainerOperationsChangeTheLayerAndChain) {
    AppCore::AudioGroup group("Effects");
    // The inner SetMute runs first and hands back the group, which the outer SetVolume then works
    // on.
    AppCore::AudioGroup* same = AppCore::AudioContainerExtensions::SetVolume(
        AppCore::AudioContainerExtensions::SetMute(&group, true), 0.25f);
    EXPECT_EQ(same, &group);
    EXPECT_TRUE(group.Settings().Mute());
    EXPECT_EQ(group.Settings().Volume(), 0.25f);
    AppCore::AudioContainerExtensions::SetPause(&group, true);
    EXPECT_TRUE(group.Settings().Pause());

    int actions = 0;
    // The action gets the new tween during the call, before a frame has moved it, so the easing
    // chosen here holds from the first step.
    AppCore::AudioContainerExtensions::TweenVolume(&group, 1.0f, 0.5f, [&](engine::Tween& tween) {
        ++actions;
        tween.SetEase(engine::Ease::Linear);
    });
    EXPECT_EQ(actions, 1);
    engine.RunFrame();
    EXPECT_NEAR(group.Settings().Volume(), 0.25f + 0.75f * 0.2f, 1e-4f);  // linear: 0.1 s of 0.5 s
    AppCore::AudioContainerExtensions::StopTween(&group);
    const float held = group.Settings().Volume();
    engine.RunFrame();
    EXPECT_EQ(group.Settings().Volume(), held);
}

TEST_F(AudioSettingsLayerTest, NoContainerIsAWarningAndNothingElse) {
    engine::LogCapture log;
    AppCore::AudioGroup* none = nullptr;
    int actions = 0;
    EXPECT_EQ(AppCore::AudioContainerExtensions::SetVolume(none, 0.5f), nullptr);
    EXPECT_EQ(AppCore::AudioContainerExtensions::SetMute(none, true), nullptr);
    EXPECT_EQ(AppCore::AudioContainerExtensions::SetPause(none, true), nullptr);
    EXPECT_EQ(
        AppCore::AudioContainerExtensions::TweenVolume(none, 0.5f, 1.0f, [&](engine::Tween&) { ++actions; }),
        nullptr);
    EXPECT_EQ(AppCore::AudioContainerExtensions::StopTween(none), nullptr);
    EXPECT_EQ(actions, 0);
    // Five calls were made above, and each logs one warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Container not found."), 5);
}

}  // namespace
