/*
 * Plays clips through an AudioSource on an engine with a fixed step of 0.02 s, so playback time
 * follows the number of RunFrame calls and not the clock of the machine. The fixture gives each
 * test its own engine and one source on an object named Speaker. A test hands the source a clip
 * built in memory, starts it, then counts frames or reads its position and state. The last test
 * makes its own engines instead, to try values of the "audio" setting.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/internal/virtual_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_tree.h"

namespace {

constexpr double kStep = 1.0 / 50;  // seconds per frame

// Makes a mono clip of constant samples at 1000 per second, so no sound file is needed: Clip(0.5f)
// holds 500 samples and Clip(0.0f) holds none.
std::shared_ptr<engine::AudioClip> Clip(float seconds, std::string name = "clip") {
    const int rate = 1000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate), 0.25f);
    return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples), 1, rate);
}

class AudioSourceTest : public ::testing::Test {
protected:
    engine::Engine engine{{.fixedStep = kStep}};
    // Has to stay below `engine`: members are initialised in the order they are declared, and the
    // object is created with the engine already there.
    engine::AudioSource& source = engine::Object::Create("Speaker").AddComponent<engine::AudioSource>();

    // Frames until the source stops playing, at most `limit`.
    int FramesUntilStopped(int limit = 1000) {
        // The state is read after each frame, so a source that had already stopped gives 1, not 0.
        // The -1 for a source still playing at the limit matches no expected count.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.RunFrame();
            if (!source.IsPlaying()) return frame;
        }
        return -1;
    }
};

TEST_F(AudioSourceTest, FixedStepEnginesKeepTimeOnTheVirtualBackEnd) {
    ASSERT_NE(engine::AudioModule::Current(), nullptr);
    EXPECT_FALSE(engine::AudioModule::Current()->OnDevice());
    EXPECT_STREQ(engine::AudioModule::Current()->Backend().Name(), "virtual");
}

struct TimingCase {
    const char* name;
    float length;
    float pitch;
    // Length / pitch / kStep, rounded up to a whole frame: 1.0 / 2.0 / 0.02 = 25, while 0.005 s is
    // a quarter of a frame and takes 1.
    int frames;  // frames of kStep after which the source has stopped
};

// GoogleTest finds this by argument-dependent lookup and shows the case by name when it fails,
// instead of as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioSourceTiming : public AudioSourceTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(AudioSourceTiming, StopsWhenTheClipEndsAtItsPitch) {
    const TimingCase& c = GetParam();
    source.SetClip(Clip(c.length));
    source.SetPitch(c.pitch);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(FramesUntilStopped(), c.frames);
    // A clip that runs out leaves the position at the start, not at its end.
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

// The lambda turns each case name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceTiming,
                         ::testing::Values(TimingCase{"one_second", 1.0f, 1.0f, 50},
                                           TimingCase{"double_pitch", 1.0f, 2.0f, 25},
                                           TimingCase{"half_pitch", 0.5f, 0.5f, 50},
                                           TimingCase{"shorter_than_a_frame", 0.005f, 1.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
    source.SetClip(Clip(1.0f));
    source.Play();
    for (int i = 0; i < 10; ++i)
        engine.RunFrame();
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    const float held = source.Time();
    EXPECT_NEAR(held, 0.2f, 1e-4f);
    // 200 frames are 4 s, four times the clip's length, so a position that still moved would be
    // noticed.
    for (int i = 0; i < 200; ++i)
        engine.RunFrame();
    EXPECT_FLOAT_EQ(source.Time(), held);
    EXPECT_TRUE(source.IsPaused());
    source.Resume();
    EXPECT_TRUE(source.IsPlaying());
    // 10 of the clip's 50 frames were played before the pause, which leaves 40.
    EXPECT_EQ(FramesUntilStopped(), 40);
}

TEST_F(AudioSourceTest, ResumeWithoutPauseAndPauseWhileStoppedChangeNothing) {
    source.SetClip(Clip(1.0f));
    source.Resume();
    EXPECT_FALSE(source.IsPlaying());
    source.Pause();
    EXPECT_FALSE(source.IsPaused());
    source.Play();
    engine.RunFrame();
    // Resume on a source that is playing must not restart it: the position stays at the one frame
    // already played.
    source.Resume();
    EXPECT_NEAR(source.Time(), 0.02f, 1e-4f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndNeverEnds) {
    source.SetClip(Clip(0.5f));
    source.SetLoop(true);
    source.Play();
    for (int i = 0; i < 30; ++i)
        engine.RunFrame();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.1f, 1e-3f);  // 0.6 s into a 0.5 s loop
    source.SetLoop(false);
    // Clearing the loop in mid-play lets the current pass finish: 0.5 - 0.1 = 0.4 s, or 20 frames.
    EXPECT_EQ(FramesUntilStopped(), 20);
}

TEST_F(AudioSourceTest, PlayRestartsStopRewindsAndANewClipStops) {
    source.SetClip(Clip(1.0f));
    source.Play();
    for (int i = 0; i < 10; ++i)
        engine.RunFrame();
    // The source is 0.2 s in; a second Play puts it back to zero at once, without waiting for a
    // frame.
    source.Play();
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    // Moves the position off zero, so that the rewind by Stop can be seen.
    engine.RunFrame();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    source.Play();
    source.SetClip(Clip(1.0f, "other"));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // A clip without samples is treated as no clip at all.
    source.SetClip(Clip(0.0f));
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, MutedSourcesKeepTimeAndEndNormally) {
    source.SetClip(Clip(0.2f));
    source.SetMute(true);
    source.Play();
    EXPECT_EQ(FramesUntilStopped(), 10);
}

TEST_F(AudioSourceTest, RealTimeRulesNotTheTimeScale) {
    // At scale zero, anything that ran on scaled time would stand still, and the source would
    // never reach its end.
    engine::Time::SetTimeScale(0.0f);
    source.SetClip(Clip(0.2f));
    source.Play();
    EXPECT_EQ(FramesUntilStopped(), 10);
}

// Each value set here is out of range and must come back as the nearest bound, not be refused.
TEST_F(AudioSourceTest, ValuesAreKeptInRange) {
    source.SetVolume(1.7f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
    source.SetPitch(-2.0f);
    EXPECT_FLOAT_EQ(source.Pitch(), 0.0f);
    source.SetSpatialBlend(3.0f);
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 1.0f);
}

TEST_F(AudioSourceTest, SwitchingTheObjectOffStopsAndAnOffSourceDoesNotPlay) {
    source.SetClip(Clip(1.0f));
    source.Play();
    // No frame runs before the check, so the stop has to happen inside SetActive.
    source.GetObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    // Capturing starts after the switch-off, so the one warning counted comes from the Play below.
    engine::LogCapture log;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Speaker cannot play"), 1);
}

TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoiceBack) {
    // VoiceCount is reached through the virtual back end's own type, hence the cast.
    auto* backend = dynamic_cast<engine::VirtualAudioBackend*>(&engine::AudioModule::Current()->Backend());
    ASSERT_NE(backend, nullptr);
    source.SetClip(Clip(1.0f));
    source.Play();
    EXPECT_EQ(backend->VoiceCount(), 1);
    engine::Destroy(source.GetObject());
    // The frame completes the destruction. `source` refers to a destroyed component from here on
    // and must not be used.
    engine.RunFrame();
    EXPECT_EQ(backend->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, CopiesCarryTheSettingsAndPlayOnTheirOwn) {
    auto clip = Clip(1.0f);
    source.SetClip(clip);
    source.SetVolume(0.3f);
    source.SetPitch(2.0f);
    source.SetLoop(true);
    source.SetSpatialBlend(0.5f);
    source.SetMinDistance(2.0f);
    source.SetMaxDistance(9.0f);
    source.Play();
    // The original is playing when it is copied, so the last check shows that settings are carried
    // over but the playing state is not.
    auto* copy = engine::Instantiate(source.GetObject()).GetComponent<engine::AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Clip(), clip);
    EXPECT_FLOAT_EQ(copy->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy->Pitch(), 2.0f);
    EXPECT_TRUE(copy->Loop());
    EXPECT_FLOAT_EQ(copy->SpatialBlend(), 0.5f);
    EXPECT_FLOAT_EQ(copy->MinDistance(), 2.0f);
    EXPECT_FLOAT_EQ(copy->MaxDistance(), 9.0f);
    EXPECT_FALSE(copy->IsPlaying());
}

TEST(AudioModule, SettingChoosesTheBackEnd) {
    struct Case {
        const char* setting;
        const char* warning;
    };
    for (const Case& c :
         {Case{"virtual", nullptr}, Case{"auto", nullptr}, Case{"loud", "unknown setting \"loud\""}}) {
        SCOPED_TRACE(c.setting);
        // Made before the engine, so that a warning logged while the engine is being constructed
        // is counted.
        engine::LogCapture log;
        engine::Engine engine({.fixedStep = kStep, .settings = {{"audio", c.setting}}});
        EXPECT_STREQ(engine::AudioModule::Current()->Backend().Name(), "virtual");
        if (c.warning) {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), 1);
        }
    }
}

}  // namespace
