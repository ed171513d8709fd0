/*
 * Checks streams, the objects that play one sound each through an audio source, together with the
 * pool they come from. Play or a builder takes an idle stream, or makes one on a source the caller
 * hands in, puts it in a group and starts it. The source then gets the combined values of three
 * layers, master, group and the stream's own, and follows their events until the sound ends or is
 * stopped. A pooled stream is then reset, goes back to the pool, and runs its completion
 * callbacks. Time moves as the tests run frames, so pool counts are read after enough frames have
 * passed.
 */
#include "appcore/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "appcore/audio/audio_clip_extensions.h"
#include "appcore/audio/audio_container_extensions.h"
#include "appcore/audio/audio_stream_extensions.h"
#include "appcore/foundation/time_manager.h"
#include "audio_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "support/misuse.h"

namespace {

using AppCore::AudioContainerExtensions;
using AppCore::AudioStream;
using AppCore::AudioStreamExtensions;
using AppCore::IAudioStream;
using AppCore::OverrideAudioSettingsFlag;
using audio_test::AudioServices;
using audio_test::MakeClip;

// The stream must be a non-null AudioStream: for another kind the cast gives null, which is
// dereferenced here unchecked.
AudioStream& AsStream(IAudioStream* stream) {
    return *dynamic_cast<AudioStream*>(stream);
}

class AudioStreams : public AudioServices {};

TEST_F(AudioStreams, StartUpMakesThePrototypeAndTenIdleCopies) {
    // Looked up in the scene that outlives scene changes, since the copies are made from this
    // object.
    engine::Object* prefab = engine::Engine::Current().SurvivingScene().Find("AudioStream_Prefab");
    ASSERT_NE(prefab, nullptr);
    auto* source = prefab->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_NE(prefab->GetComponent<AudioStream>(), nullptr);
    EXPECT_EQ(source->SpatialBlend(), 0.0f);
    EXPECT_EQ(source->MaxDistance(), std::numeric_limits<float>::max());
    // lowest() is the most negative float; min() would be the smallest positive one.
    EXPECT_EQ(source->MinDistance(), std::numeric_limits<float>::lowest());
    EXPECT_FALSE(source->IsPlaying());

    AppCore::Pool& pool = StreamPool();
    EXPECT_EQ(pool.GetObject().Name(), "Pool_AudioStreams");
    EXPECT_TRUE(pool.GetObject().SurvivesSceneChanges());
    EXPECT_EQ(AllStreams(), 10);
    EXPECT_EQ(IdleStreams(), 10);
    // The copies must be idle and blank: inactive, in no group and without an ID, yet already
    // carrying the source settings of the prototype.
    for (const auto& item : pool.AllItems()) {
        auto* stream = item->GetComponent<AudioStream>();
        ASSERT_NE(stream, nullptr);
        EXPECT_FALSE(item->ActiveSelf());
        EXPECT_NE(stream->Source(), source) << "each copy drives its own source";
        EXPECT_EQ(stream->Source()->MaxDistance(), std::numeric_limits<float>::max());
        EXPECT_EQ(stream->Group(), nullptr);
        EXPECT_EQ(stream->ID(), "");
    }
}

// One row of the table below: the values given to the three layers, the override flags, and the
// volume and mute expected on the source.
struct VolumeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    float master, group, stream;
    bool masterMute, groupMute, streamMute;
    OverrideAudioSettingsFlag flags;
    float volume;
    bool mute;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the raw bytes, so it must stay in the namespace of VolumeCase.
void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioStreamLayers : public AudioServices, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioStreamLayers, TheSourcePlaysTheProductOfTheLayers) {
    const VolumeCase& c = GetParam();
    // Master and group are set before the sound starts, so this covers the values a stream picks
    // up at its start; later changes have their own test.
    Master().SetVolume(c.master);
    Master().SetMute(c.masterMute);
    AudioContainerExtensions::SetVolume(&DefaultGroup(), c.group);
    AudioContainerExtensions::SetMute(&DefaultGroup(), c.groupMute);
    IAudioStream* stream = AudioStream::Play(MakeClip(1.0f), {}, c.stream, nullptr, std::nullopt,
                                             std::nullopt, c.streamMute, std::nullopt, std::nullopt, c.flags);
    engine::AudioSource& source = *AsStream(stream).Source();
    EXPECT_FLOAT_EQ(source.Volume(), c.volume);
    EXPECT_EQ(source.Mute(), c.mute);
    EXPECT_TRUE(source.IsPlaying());
}

// Volumes multiply, as in all_three: 0.5 x 0.8 x 0.5 = 0.2. Mutes add up, so one muted layer is
// enough, and a mute leaves the volume number as it was. An override flag takes the group out for
// that one setting while master and the stream's own value still count: with the volume flag a
// group at 0 still gives 0.5 x 1.0 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioStreamLayers,
    ::testing::Values(VolumeCase{"master_times_group", 0.5f, 0.8f, 1.0f, false, false, false,
                                 OverrideAudioSettingsFlag::None, 0.4f, false},
                      VolumeCase{"all_three", 0.5f, 0.8f, 0.5f, false, false, false,
                                 OverrideAudioSettingsFlag::None, 0.2f, false},
                      VolumeCase{"volume_flag_keeps_master", 0.5f, 0.0f, 1.0f, false, false, false,
                                 OverrideAudioSettingsFlag::Volume, 0.5f, false},
                      VolumeCase{"silent_group", 0.5f, 0.0f, 1.0f, false, false, false,
                                 OverrideAudioSettingsFlag::None, 0.0f, false},
                      VolumeCase{"master_mute", 1.0f, 1.0f, 1.0f, true, false, false,
                                 OverrideAudioSettingsFlag::None, 1.0f, true},
                      VolumeCase{"group_mute", 1.0f, 1.0f, 1.0f, false, true, false,
                                 OverrideAudioSettingsFlag::None, 1.0f, true},
                      VolumeCase{"mute_flag_ignores_group", 1.0f, 1.0f, 1.0f, false, true, false,
                                 OverrideAudioSettingsFlag::Mute, 1.0f, false},
                      VolumeCase{"mute_flag_keeps_master_mute", 1.0f, 1.0f, 1.0f, true, false, false,
                                 OverrideAudioSettingsFlag::Mute, 1.0f, true},
                      VolumeCase{"own_mute", 1.0f, 1.0f, 1.0f, false, false, true,
                                 OverrideAudioSettingsFlag::Mute | OverrideAudioSettingsFlag::Volume, 1.0f,
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioStreams, ChangesOfAnyLayerReachPlayingStreamsAtOnce) {
    IAudioStream* stream = AudioStream::Play(MakeClip(1.0f), {}, 0.5f);
    engine::AudioSource& source = *AsStream(stream).Source();
    AudioContainerExtensions::SetVolume(&DefaultGroup(), 0.5f);
    // Own 0.5 x group 0.5 = 0.25; the master change below halves it again to 0.125.
    EXPECT_FLOAT_EQ(source.Volume(), 0.25f);
    Master().SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.125f);
    AudioContainerExtensions::SetMute(stream, true);
    EXPECT_TRUE(source.Mute());
    AudioContainerExtensions::SetMute(stream, false);
    // The flags re-apply the layers at once.
    AudioStreamExtensions::SetOverrideGroupFlags(stream, OverrideAudioSettingsFlag::Volume);
    // Without the group's 0.5, own 0.5 x master 0.5 remains.
    EXPECT_FLOAT_EQ(source.Volume(), 0.25f);
    AudioStreamExtensions::SetOverrideGroupFlags(stream, OverrideAudioSettingsFlag::None);
    EXPECT_FLOAT_EQ(source.Volume(), 0.125f);
    Master().SetPitch(2.0f);
    EXPECT_FLOAT_EQ(source.Pitch(), 2.0f);
    AudioContainerExtensions::SetPause(AppCore::AudioSettingsManager::Instance(), true);
    EXPECT_TRUE(source.IsPaused());
}

// A sound starts at its effective pitch, own x master x group, wherever it plays, and then
// follows every pitch event of the three layers.
TEST_F(AudioStreams, ASoundStartsAtItsEffectivePitchAndFollowsEveryPitchEvent) {
    auto& voices =
        static_cast<AppCore::AudioGroup&>(*AppCore::AudioGroupManager::Instance()->GetGroup("Voices"));
    auto& voicesLayer = static_cast<AppCore::AudioSettingsLayer&>(voices.Settings());
    voicesLayer.SetPitch(2.0f);
    IAudioStream* stream =
        AudioStream::GetBuilder().SetClip(MakeClip(1.0f)).SetPitch(1.5f).SetGroup(&voices).Play();
    engine::AudioSource& source = *AsStream(stream).Source();
    // Own 1.5 x group 2.0 x master 1.0 = 3.0; with master at 0.5 it drops to 1.5.
    EXPECT_FLOAT_EQ(source.Pitch(), 3.0f);
    Master().SetPitch(0.5f);
    EXPECT_FLOAT_EQ(source.Pitch(), 1.5f);
    AudioStreamExtensions::SetOverrideGroupFlags(stream, OverrideAudioSettingsFlag::Pitch);
    voicesLayer.SetPitch(4.0f);
    // The flag leaves own 1.5 x master 0.5 = 0.75. Had the group's new pitch of 4.0 counted, the
    // result would be 3.0.
    EXPECT_FLOAT_EQ(source.Pitch(), 0.75f);

    // Master 0.5 x default group 0.8: a pooled stream without a pitch of its own, and one on
    // the caller's own source with one.
    static_cast<AppCore::AudioSettingsLayer&>(DefaultGroup().Settings()).SetPitch(0.8f);
    IAudioStream* plain = AudioStream::GetBuilder().SetClip(MakeClip(1.0f)).Play();
    EXPECT_FLOAT_EQ(AsStream(plain).Source()->Pitch(), 0.4f);
    auto& speaker = engine::Object::Create("Speaker").AddComponent<engine::AudioSource>();
    AudioStream::GetBuilder(speaker).SetClip(MakeClip(1.0f)).SetPitch(1.5f).Play();
    // Own 1.5 x 0.4 = 0.6, and for the next sound on the same speaker 2.5 x 0.4 = 1.0.
    EXPECT_FLOAT_EQ(speaker.Pitch(), 0.6f);
    AudioStream::Play(MakeClip(1.0f), &speaker, {}, nullptr, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, 2.5f);
    EXPECT_FLOAT_EQ(speaker.Pitch(), 1.0f);
}

TEST_F(AudioStreams, TheGamePausePausesEffectsButNotMusicNorPauseFlaggedStreams) {
    auto clip = MakeClip(1.0f);
    IAudioStream* effect = AudioStream::Play(clip);
    IAudioStream* music =
        AudioStream::Play(clip, {}, {}, AppCore::AudioGroupManager::Instance()->MusicGroup());
    IAudioStream* flagged = AudioStream::Play(clip, {}, {}, nullptr, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt, OverrideAudioSettingsFlag::Pause);
    // Lets the sounds get under way, so that the held position is taken from the middle of the
    // clip.
    RunFrames(10);
    AppCore::TimeManager::Instance()->SetIsPaused(true);
    // The game pause works through the pause flag of the default group. Master stays unpaused,
    // which is why music plays on, and a stream with the pause flag ignores its group's setting.
    EXPECT_TRUE(DefaultGroup().Settings().Pause());
    EXPECT_FALSE(MusicGroup().Settings().Pause());
    EXPECT_FALSE(Master().Pause());
    engine::AudioSource& effectSource = *AsStream(effect).Source();
    const float heldAt = effectSource.Time();
    EXPECT_TRUE(effectSource.IsPaused());
    EXPECT_TRUE(AsStream(music).Source()->IsPlaying());
    EXPECT_TRUE(AsStream(flagged).Source()->IsPlaying());

    // Paused streams neither advance nor complete, however long the pause.
    RunFrames(100);
    EXPECT_FLOAT_EQ(effectSource.Time(), heldAt);
    EXPECT_FALSE(AsStream(music).GetObject().ActiveSelf()) << "music ran out and went back to the pool";
    EXPECT_TRUE(AsStream(effect).GetObject().ActiveSelf());

    AppCore::TimeManager::Instance()->SetIsPaused(false);
    EXPECT_TRUE(effectSource.IsPlaying());
    // Resuming does not move the position by itself; it takes a frame for the time to grow.
    engine.RunFrame();
    EXPECT_GT(effectSource.Time(), heldAt);
}

TEST_F(AudioStreams, ASoundStartedDuringThePauseIsHeardWhenItEnds) {
    AppCore::TimeManager::Instance()->SetIsPaused(true);
    IAudioStream* stream = AudioStream::Play(MakeClip(0.2f));
    engine::AudioSource& source = *AsStream(stream).Source();
    EXPECT_TRUE(source.IsPaused());
    // Far more frames than the 0.2 s clip needs, as the 11 frames further down are enough to
    // finish it. The stream must therefore have stood still here.
    RunFrames(30);
    EXPECT_TRUE(source.IsPaused());
    AppCore::TimeManager::Instance()->SetIsPaused(false);
    RunFrames(11);
    EXPECT_EQ(IdleStreams(), 10);
}

TEST_F(AudioStreams, ThePoolsCallbackRunsFirstAndTheCallerSeesAResetStream) {
    std::vector<std::string> seen;
    IAudioStream* stream = nullptr;
    // The callback captures the stream variable by reference. That works because completion comes
    // in a later frame, when the result of Play has already been assigned.
    stream = AudioStream::Play(MakeClip(0.1f), {}, 0.3f, nullptr, "shot", std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, std::nullopt, [&] {
                                   AudioStream& s = AsStream(stream);
                                   // By the time the caller's callback runs, the stream has been
                                   // deactivated and cleared, so a callback that needs the clip,
                                   // the group or the ID has to keep its own copy.
                                   seen.push_back(s.GetObject().ActiveSelf() ? "active" : "returned");
                                   seen.push_back(s.Clip() ? "clip" : "no clip");
                                   seen.push_back(s.Group() ? "group" : "no group");
                                   seen.push_back(s.ID().empty() ? "no id" : s.ID());
                                   seen.push_back(s.Settings().Volume() == 1.0f ? "volume 1" : "volume kept");
                               });
    // After four frames the 0.1 s clip is still playing, and two more take it past its end.
    RunFrames(4);
    EXPECT_TRUE(seen.empty());
    RunFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"returned", "no clip", "no group", "no id", "volume 1"}));
    EXPECT_EQ(IdleStreams(), 10);
}

TEST_F(AudioStreams, StopReturnsAtOnceAndASecondStopRunsNothing) {
    int completions = 0;
    // The sound loops, so it would not end by itself and the completions counted below come from
    // Stop.
    IAudioStream* stream =
        AudioStream::Play(MakeClip(1.0f), {}, {}, nullptr, std::nullopt, true, std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt, [&] { ++completions; });
    // Adds to the callback given to Play instead of replacing it, hence two completions from one
    // Stop.
    AudioStreamExtensions::SetOnComplete(stream, [&] { ++completions; });
    EXPECT_EQ(IdleStreams(), 9);
    AudioStreamExtensions::Stop(stream);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(IdleStreams(), 10);
    // The stream is idle by now; its callbacks must not run again and it must not enter the pool
    // twice.
    AudioStreamExtensions::Stop(stream);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(IdleStreams(), 10);
}

TEST_F(AudioStreams, LoopingSoundsNeverCompleteMutedOnesDoAndNoClipEndsNextFrame) {
    IAudioStream* looping = AudioStream::Play(MakeClip(0.1f), {}, {}, nullptr, std::nullopt, true);
    // Muting master also silences the looping sound. Neither sound is affected in its timing: the
    // muted one runs out and the looping one goes on.
    AudioContainerExtensions::SetMute(AppCore::AudioSettingsManager::Instance(), true);
    IAudioStream* muted = AudioStream::Play(MakeClip(0.1f));
    EXPECT_TRUE(AsStream(muted).Source()->Mute());
    bool emptyDone = false;
    AudioStream::Play(nullptr, {}, {}, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt, [&] { emptyDone = true; });
    // Even with nothing to play, completion waits for the next frame and does not run inside Play,
    // so the caller gets the stream back first.
    EXPECT_FALSE(emptyDone);
    engine.RunFrame();
    EXPECT_TRUE(emptyDone);
    RunFrames(20);
    EXPECT_FALSE(AsStream(muted).GetObject().ActiveSelf());
    EXPECT_TRUE(AsStream(looping).Source()->IsPlaying());
    // The looping stream is the one still out of the pool.
    EXPECT_EQ(IdleStreams(), 9);
}

TEST_F(AudioStreams, ElevenSoundsInOneFrameGrowThePoolOnceAndAllAreReused) {
    auto clip = MakeClip(0.1f);
    for (int i = 0; i < 11; ++i)
        AudioClipExtensions::Play(clip);
    // Ten streams were idle, so the eleventh sound had to make a new one.
    EXPECT_EQ(AllStreams(), 11);
    EXPECT_EQ(IdleStreams(), 0);
    RunFrames(6);
    EXPECT_EQ(IdleStreams(), 11);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 11; ++i)
            AudioClipExtensions::Play(clip);
        // If a finished stream failed to come back, a later round would have to grow the pool
        // beyond 11.
        EXPECT_EQ(AllStreams(), 11);
        RunFrames(6);
        EXPECT_EQ(IdleStreams(), 11);
    }
}

TEST_F(AudioStreams, ManyReusesLeaveOneSubscriptionOfEachHandlerPerStream) {
    auto clip = MakeClip(0.05f);
    for (int i = 0; i < 200; ++i) {
        AudioClipExtensions::Play(clip, 0.5f, 1.1f);
        // A frame on every third pass and a stop on every seventh mix the two ways a sound can
        // end, running out and being stopped, with starts in between.
        if (i % 3 == 0) engine.RunFrame();
        if (i % 7 == 0)
            AudioStreamExtensions::Stop(AppCore::AudioGroupManager::Instance()->GetStreamByClip(clip));
    }
    RunFrames(10);
    // The counts below hold for a pool at rest, so there is no point in going on if a stream is
    // still out.
    ASSERT_EQ(IdleStreams(), AllStreams());
    const int streams = AllStreams();
    // The settings manager adds its own write-back of volume and mute.
    EXPECT_EQ(Master().OnMute.Count(), streams + 1);
    EXPECT_EQ(Master().OnVolumeChanged.Count(), streams + 1);
    // Pause and pitch are not stored, so here the streams are the only listeners.
    EXPECT_EQ(Master().OnPause.Count(), streams);
    EXPECT_EQ(Master().OnPitchChanged.Count(), streams);
    // Streams listen to a group while they belong to it; with all of them idle, none may be left
    // behind.
    EXPECT_EQ(DefaultGroup().Settings().OnPause.Count(), 0);
    EXPECT_TRUE(DefaultGroup().Streams().empty());
    for (const auto& item : StreamPool().AllItems()) {
        AudioStream& stream = *item->GetComponent<AudioStream>();
        // The one listener is the stream itself, following its own layer.
        EXPECT_EQ(stream.Settings().OnVolumeChanged.Count(), 1);
    }
}

TEST_F(AudioStreams, ACallbackThatPlaysTheNextSoundKeepsThatSoundsPoolCallback) {
    auto clip = MakeClip(0.1f);
    int chained = 0;
    // The lambda refers to its own variable, so it has to be a named std::function that outlives
    // the sounds started here.
    std::function<void()> next = [&] {
        // The first two completions each start another sound and the third does not, which makes
        // three sounds in all.
        if (++chained < 3)
            AudioStream::Play(clip, {}, {}, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, next);
    };
    AudioStream::Play(clip, {}, {}, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt, next);
    RunFrames(30);
    EXPECT_EQ(chained, 3);
    // A chained sound that had lost the pool's callback would finish without returning its stream,
    // leaving fewer than ten idle.
    EXPECT_EQ(IdleStreams(), 10);
    EXPECT_EQ(AllStreams(), 10);
}

TEST_F(AudioStreams, AStreamOnTheCallersSourceIsItsOwnAndIsNeverPooled) {
    auto& speaker = engine::Object::Create("Speaker").AddComponent<engine::AudioSource>();
    auto clip = MakeClip(0.1f);
    int completions = 0;
    IAudioStream* first =
        AudioStream::Play(clip, &speaker, {}, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt, [&] { ++completions; });
    IAudioStream* second = AudioStream::GetBuilder(speaker).SetClip(clip).Play();
    EXPECT_NE(first, second);
    // Each play adds a stream component of its own to the speaker's object, even while an earlier
    // one is still playing there.
    EXPECT_EQ(speaker.GetObject().GetComponents<AudioStream>().size(), 2u);
    EXPECT_EQ(AsStream(first).Source(), &speaker);
    EXPECT_EQ(first->Group(), AppCore::AudioGroupManager::Instance()->DefaultGroup());
    EXPECT_EQ(IdleStreams(), 10);
    RunFrames(6);
    // The callback was given to the first stream alone, so the second one ending on the same
    // source must not run it.
    EXPECT_EQ(completions, 1);
    // A pooled stream's object is deactivated when its sound ends; the caller's object has to stay
    // active.
    EXPECT_TRUE(speaker.GetObject().ActiveSelf());

    // A source that is gone falls back to a pooled stream.
    engine::Object& gone = engine::Object::Create("Gone");
    // The reference is taken while the source exists, and the object is destroyed afterwards.
    engine::Ref<engine::AudioSource> goneSource(&gone.AddComponent<engine::AudioSource>());
    engine::Destroy(gone);
    IAudioStream* pooled = AudioStream::Play(clip, goneSource);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(IdleStreams(), 9);
}

TEST_F(AudioStreams, ABuilderLeftUnplayedGivesItsStreamBack) {
    {
        AudioStream::Builder builder = AudioStream::GetBuilder();
        builder.SetClip(MakeClip(1.0f)).SetID("never");
        // The stream leaves the pool when the builder is made, not when Play is called.
        EXPECT_EQ(IdleStreams(), 9);
        // A frame passes while the builder is still being filled: the stream waits for it.
        engine.RunFrame();
        EXPECT_EQ(IdleStreams(), 9);
    }
    EXPECT_EQ(IdleStreams(), 10);
    AudioStream::Builder builder = AudioStream::GetBuilder();
    // Fetched before Dispose, to look at the stream afterwards; the pool keeps the object, so the
    // pointer remains valid.
    AudioStream* stream = builder.Stream();
    builder.Dispose();
    EXPECT_EQ(IdleStreams(), 10);
    EXPECT_EQ(stream->Clip(), nullptr);
    // A disposed builder has no stream left to play and gives null.
    EXPECT_EQ(builder.Play(), nullptr);
}

TEST_F(AudioStreams, NoStreamIsAWarningAndNothingElse) {
    engine::LogCapture log;
    EXPECT_EQ(AudioStreamExtensions::SetID(nullptr, "x"), nullptr);
    EXPECT_EQ(AudioStreamExtensions::SetOnComplete(nullptr, [] {}), nullptr);
    EXPECT_EQ(AudioStreamExtensions::SetOverrideGroupFlags(nullptr, OverrideAudioSettingsFlag::Mute),
              nullptr);
    AudioStreamExtensions::Stop(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Stream not found."), 4);
}

// A group and a stream of a kind the audio services do not make: handing them in is misuse.
struct ForeignGroup final : AppCore::IAudioGroup {
    AppCore::AudioSettingsLayer layer;
    std::string id = "Foreign";
    AppCore::IAudioSettingsLayer& Settings() override { return layer; }
    const std::string& ID() const override { return id; }
    IAudioStream* GetStream(const std::string&) override { return nullptr; }
    IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>&) override { return nullptr; }
    IAudioStream* GetStreamByClip(const std::string&) override { return nullptr; }
    // For an optional, empty braces mean no value at all, not an empty list.
    std::optional<std::vector<IAudioStream*>> GetStreams(const std::string&) override { return {}; }
    std::optional<std::vector<IAudioStream*>> GetStreamsByClip(
        const std::shared_ptr<engine::AudioClip>&) override {
        return {};
    }
    std::optional<std::vector<IAudioStream*>> GetStreamsByClip(const std::string&) override { return {}; }
};

struct ForeignStream final : IAudioStream {
    AppCore::AudioSettingsLayer layer;
    std::string id = "Foreign";
    // Stays null; it is a member because Clip returns a reference, which needs something lasting
    // to refer to.
    std::shared_ptr<engine::AudioClip> clip;
    AppCore::IAudioSettingsLayer& Settings() override { return layer; }
    const std::string& ID() const override { return id; }
    bool Loop() const override { return false; }
    const std::shared_ptr<engine::AudioClip>& Clip() const override { return clip; }
    AppCore::IAudioGroup* Group() const override { return nullptr; }
    OverrideAudioSettingsFlag OverrideGroupFlags() const override { return OverrideAudioSettingsFlag::None; }
};

TEST_F(AudioStreams, AGroupOrStreamOfAnotherKindIsMisuseAndTheStreamStaysWhereItIs) {
    ForeignGroup group;
    AudioStream::Builder builder = AudioStream::GetBuilder();
    // The builder's stream already has a group before SetGroup is called, and the refused call
    // must leave that one in place.
    AppCore::IAudioGroup* defaultGroup = builder.Stream()->Group();
    EXPECT_MISUSE(builder.SetGroup(&group), "a group must be an AudioGroup");
    EXPECT_EQ(builder.Stream()->Group(), defaultGroup);
    ForeignStream stream;
    EXPECT_MISUSE(AudioStream::Builder{&stream}, "the stream must be an AudioStream");
}

TEST_F(AudioStreams, EveryShippedSoundPlaysAndItsStreamReturnsWhenItEnds) {
    const char* names[] = {"win",  "lose", "crystal",      "kill", "sword_whoosh",
                           "jump", "hit",  "finish_flags", "die",  "button"};
    float longest = 0.0f;
    for (const char* name : names) {
        auto clip = engine.Load<engine::AudioClip>(std::string("sounds/") + name);
        longest = std::max(longest, clip->Length());
        AudioClipExtensions::Play(clip, 0.8f, 1.0f);
        // The lookup takes the clip's bare name, without the sounds/ folder used for loading.
        IAudioStream* stream = AppCore::AudioGroupManager::Instance()->GetStreamByClip(name);
        ASSERT_NE(stream, nullptr) << name;
        EXPECT_TRUE(AsStream(stream).Source()->IsPlaying()) << name;
    }
    // Ten sounds use up exactly the ten pooled streams, which is why the pool must still have ten
    // at the end.
    EXPECT_EQ(IdleStreams(), 0);
    EXPECT_EQ(DefaultGroup().Streams().size(), 10u);
    // The cast drops a partial step, so the two extra frames make up for it and leave one for the
    // return to the pool. For 1.05 steps it gives 1 + 2 = 3 frames.
    const int frames = static_cast<int>(longest / kStep) + 2;
    for (int frame = 0; frame < frames && IdleStreams() < 10; ++frame)
        engine.RunFrame();
    EXPECT_EQ(IdleStreams(), 10);
    EXPECT_EQ(AllStreams(), 10);
    EXPECT_TRUE(DefaultGroup().Streams().empty());
}

}  // namespace
