/*
 * Checks how audio groups are made, searched and emptied, and that one group manager rules at a
 * time. A stream started with AudioStream::Play joins the group it is given, or the default group
 * when given null. A group searches its own streams, while the manager goes through its groups in
 * creation order, so the expected lists below are ordered by group first and by joining second.
 */
#include <gtest/gtest.h>

#include "appcore/audio/audio_clip_extensions.h"
#include "appcore/audio/audio_container_extensions.h"
#include "appcore/audio/audio_group.h"
#include "appcore/audio/audio_group_manager.h"
#include "appcore/audio/audio_stream_extensions.h"
#include "audio_fixture.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

using AppCore::AudioGroupManager;
using AppCore::AudioStream;
using AppCore::IAudioStream;
using audio_test::AudioServices;
using audio_test::MakeClip;

class AudioGroups : public AudioServices {};

// GetGroup makes a group the first time a name is asked for and returns the same one afterwards;
// an empty name gives null.
TEST_F(AudioGroups, MusicAndDefaultComeFirstAndEveryOtherNameMakesOneGroup) {
    AppCore::IAudioGroupManager& groups = *AudioGroupManager::Instance();
    EXPECT_EQ(groups.MusicGroup()->ID(), "Music");
    EXPECT_EQ(groups.DefaultGroup()->ID(), "Default");
    EXPECT_EQ(groups.GetGroup("Music"), groups.MusicGroup());
    AppCore::IAudioGroup* voices = groups.GetGroup("Voices");
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(voices->ID(), "Voices");
    EXPECT_EQ(groups.GetGroup("Voices"), voices);
    EXPECT_EQ(groups.GetGroup(""), nullptr);
    auto& manager = static_cast<AudioGroupManager&>(groups);
    EXPECT_TRUE(manager.GetObject().SurvivesSceneChanges());
}

TEST_F(AudioGroups, LookupsFindStreamsByIdClipAndClipNameInJoiningOrder) {
    // No frame runs in this test, so these clips cannot end by themselves and change the lists.
    auto jump = MakeClip(1.0f, "jump");
    auto hit = MakeClip(1.0f, "hit");
    auto otherJump = MakeClip(1.0f, "jump");  // same name, another clip
    AppCore::IAudioGroupManager& groups = *AudioGroupManager::Instance();
    AppCore::IAudioGroup* voices = groups.GetGroup("Voices");

    // The null group sends this stream to Default, which is searched before Voices; that is why
    // the id "a" finds it and not the third stream.
    IAudioStream* a = AudioStream::Play(jump, {}, {}, nullptr, "a");
    IAudioStream* b = AudioStream::Play(hit, {}, {}, voices, "b");
    IAudioStream* c = AudioStream::Play(otherJump, {}, {}, voices, "a");
    IAudioStream* music = AudioStream::Play(jump, {}, {}, groups.MusicGroup(), "tune");

    // Groups in creation order: Music, Default, Voices.
    EXPECT_EQ(groups.GetStream("a"), a);
    // The music stream started last but is found first, because the Music group was created before
    // Default.
    EXPECT_EQ(groups.GetStreamByClip(jump), music);
    EXPECT_EQ(groups.GetStreamByClip("jump"), music);
    EXPECT_EQ(groups.GetStreams("a"), (std::vector<IAudioStream*>{a, c}));
    // A search by clip compares the clip itself, so the other clip named "jump" is left out; the
    // search by name below includes it.
    EXPECT_EQ(groups.GetStreamsByClip(jump), (std::vector<IAudioStream*>{music, a}));
    EXPECT_EQ(groups.GetStreamsByClip("jump"), (std::vector<IAudioStream*>{music, a, c}));
    EXPECT_EQ(groups.GetStreamsByClip(hit), (std::vector<IAudioStream*>{b}));
    EXPECT_EQ(voices->GetStream("a"), c);
    EXPECT_EQ(voices->GetStreamByClip("hit"), b);
    // An unknown id still gives a list, though an empty one: an optional without a value would not
    // equal this vector.
    EXPECT_EQ(voices->GetStreams("missing"), std::vector<IAudioStream*>{});
    EXPECT_EQ(groups.GetStream("missing"), nullptr);

    // An empty argument finds none: a group answers with no list at all, the manager with
    // an empty one.
    EXPECT_EQ(voices->GetStream(""), nullptr);
    // The typed null picks the overload that takes a clip, not the one that takes a name.
    EXPECT_EQ(voices->GetStreamByClip(std::shared_ptr<engine::AudioClip>()), nullptr);
    EXPECT_EQ(voices->GetStreamByClip(""), nullptr);
    EXPECT_FALSE(voices->GetStreams("").has_value());
    EXPECT_FALSE(voices->GetStreamsByClip(std::shared_ptr<engine::AudioClip>()).has_value());
    EXPECT_FALSE(voices->GetStreamsByClip("").has_value());
    EXPECT_TRUE(groups.GetStreams("").empty());
    EXPECT_TRUE(groups.GetStreamsByClip("").empty());
    EXPECT_EQ(groups.GetStream(""), nullptr);

    // Finished streams leave their group.
    AppCore::AudioStreamExtensions::Stop(c);
    // The stopped stream is gone at once, without a frame in between; the one in Default with the
    // same id stays.
    EXPECT_EQ(groups.GetStreams("a"), (std::vector<IAudioStream*>{a}));
}

TEST_F(AudioGroups, AGroupListKeepsDuplicatesAndRemovesTheFirst) {
    // This group is made by hand and unknown to the manager, so its list changes only through the
    // calls below.
    AppCore::AudioGroup group("G");
    IAudioStream* stream = AudioStream::Play(MakeClip(1.0f), {}, {}, nullptr, "s");
    AppCore::AudioGroup& effects = DefaultGroup();
    // Play has already put the stream in Default; adding it elsewhere by hand is separate from
    // that.
    EXPECT_EQ(effects.Streams().size(), 1u);
    group.Add(stream);
    group.Add(stream);
    EXPECT_EQ(group.Streams().size(), 2u);
    // Each call takes out one entry, so the size goes from 2 to 1 to 0 and the third call finds
    // nothing to remove.
    EXPECT_TRUE(group.Remove(stream));
    EXPECT_TRUE(group.Remove(stream));
    EXPECT_FALSE(group.Remove(stream));
}

TEST_F(AudioGroups, ASecondGroupManagerRemovesItself) {
    // No frame runs before the checks, so the second manager must give way while it is being
    // added: its object is switched off and marked destroyed, yet can still be read through the
    // reference.
    auto& second = engine::Object::Create("Another").AddComponent<AudioGroupManager>();
    EXPECT_NE(AudioGroupManager::Instance(), &second);
    EXPECT_FALSE(second.GetObject().ActiveSelf());
    EXPECT_TRUE(second.GetObject().IsDestroyed());
}

}  // namespace
