/*
 * Checks how audio clips are found, decoded and reported when they are bad. WriteTone puts short
 * tones of known length and peak into a temporary content folder, and the tests load them through
 * an engine pointed there. Two ways of loading are covered: Load, which rejects a bad file with a
 * ContentError, and LoadAssetWhenUsed, which leaves the reading to the first question asked of the
 * clip. Trouble found after loading goes to the log once, and the clip stays usable. The last test
 * decodes the sounds the game ships with.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "audio_test_files.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/temp_content.h"

namespace {

using audio_test::WriteTone;
using velkar_test::TempContent;

// One way of asking for a tone: the format written to disk and the path it is loaded by, with or
// without the extension.
struct DecodeCase {
    const char* format;
    const char* path;  // as content names it
};

// GoogleTest finds this by its name and prints the path for a case instead of its raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.path;
}

class AudioClipDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(AudioClipDecode, ReadsLengthRateAndSamplesByContentPath) {
    TempContent content;
    const DecodeCase& c = GetParam();
    // The file carries its extension in every case; what varies is whether the path asked for
    // does.
    WriteTone(content.Root() / "sounds" / (std::string("tone.") + c.format), c.format, 0.5, 0.5);
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});

    auto clip = engine.Load<engine::AudioClip>(c.path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    // The tolerances here and at the peak leave room for a lossy format.
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    float peak = 0.0f;
    for (float s : clip->Samples())
        peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    // One decoded copy per path, shared by everyone who asks.
    EXPECT_EQ(engine.Load<engine::AudioClip>(c.path), clip);
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipDecode,
                         ::testing::Values(DecodeCase{"wav", "sounds/tone"},
                                           DecodeCase{"wav", "sounds/tone.wav"},
                                           DecodeCase{"ogg", "sounds/tone"},
                                           DecodeCase{"ogg", "sounds/tone.ogg"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores. The
                             // format is appended because "sounds/tone" occurs for both formats:
                             // "sounds_tone_wav" and "sounds_tone_ogg" stay apart.
                             std::string name = info.param.path;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + "_" + info.param.format;
                         });

// An Ogg stream is read by its first bytes, whatever the file is called; a damaged one under
// another name is refused by the Vorbis decoder too (and leaks nothing in the sanitizer build).
TEST(AudioClip, OggStreamUnderAnotherNameIsReadAsOgg) {
    TempContent content;
    WriteTone(content.Root() / "sounds" / "tone.wav", "ogg", 0.5, 0.5);
    // The right first bytes send this file to the Vorbis decoder despite its name, and the error
    // text checked below shows that it got there.
    std::ofstream(content.Root() / "sounds" / "broken.wav") << "OggS and a damaged page";
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});

    auto clip = engine.Load<engine::AudioClip>("sounds/tone.wav");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    try {
        engine.Load<engine::AudioClip>("sounds/broken.wav");
        ADD_FAILURE() << "a damaged Ogg stream loaded";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("not a readable OGG Vorbis file"), std::string::npos)
            << error.what();
    }
}

TEST(AudioClip, MissingOrDamagedFilesNameTheFile) {
    TempContent content;
    std::ofstream(content.Root() / "broken.ogg") << "not a sound at all";
    std::ofstream(content.Root() / "broken.wav") << "RIFF and nothing else";
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});

    // One path with no file behind it, and one damaged file for each format.
    for (const char* path : {"sounds/missing", "broken.ogg", "broken.wav"}) {
        try {
            engine.Load<engine::AudioClip>(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const engine::ContentError& error) {
            const std::string stem = std::filesystem::path(path).stem().string();
            // Compares the stem, since the missing path was given without an extension.
            EXPECT_NE(std::string(error.what()).find(stem), std::string::npos) << error.what();
        }
    }
}

// An OGG clip's samples are decoded when first asked for; a stream that turns out unreadable
// then keeps its stated length, silent, and the error names the file.
TEST(AudioClip, OggDamagedAfterItsHeaderWasReadPlaysSilentForItsLength) {
    TempContent content;
    const auto file = content.Root() / "sounds" / "tone.ogg";
    WriteTone(file, "ogg", 0.5, 0.5);
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    auto clip = engine.Load<engine::AudioClip>("sounds/tone");
    // The load has already read the header and so knows the length; cutting the file now makes the
    // later decoding fail.
    std::filesystem::resize_file(file, 64);

    engine::LogCapture log;
    const std::vector<float>& samples = clip->Samples();
    // The buffer keeps its full size, so code that trusts the frame count still reads within it.
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()), clip->FrameCount() * clip->Channels());
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "tone.ogg"), 1);
    clip->Samples();  // decoded once, said once
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "tone.ogg"), 1);
}

// The engine hands the asset back under a general type. The cast is unchecked and relies on
// AudioClip being the type asked for in the same call.
std::shared_ptr<engine::AudioClip> LoadWhenUsed(engine::Engine& engine, const std::string& path) {
    return std::static_pointer_cast<engine::AudioClip>(
        engine.LoadAssetWhenUsed(typeid(engine::AudioClip), path));
}

// A clip read when used is only found at load; its file is read when it is first asked for.
TEST(AudioClip, ReadWhenUsedReadsTheFileAtFirstUse) {
    TempContent content;
    const auto file = content.Root() / "sounds" / "tone.ogg";
    WriteTone(file, "ogg", 0.5, 0.5);
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    auto clip = LoadWhenUsed(engine, "sounds/tone");
    EXPECT_EQ(clip->Name(), "tone");
    // The second tone differs in length and loudness, so the values below tell which of the two
    // files was read.
    WriteTone(file, "ogg", 1.0, 0.25);  // what is there when it is first played counts

    EXPECT_NEAR(clip->Length(), 1.0f, 0.01f);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    const std::vector<float>& samples = clip->Samples();
    // With one channel, frames and samples are the same number.
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()), clip->FrameCount());
    EXPECT_NEAR(*std::max_element(samples.begin(), samples.end()), 0.25f, 0.05f);

    // Finding the file is not put off: a missing one still fails at load, and the error names it
    // with an extension the path did not have.
    try {
        LoadWhenUsed(engine, "sounds/missing");
        ADD_FAILURE() << "a missing clip loaded";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.ogg"), std::string::npos) << error.what();
    }
}

TEST(AudioClip, ReadWhenUsedDamagedFilePlaysNothingAndSaysSoOnce) {
    TempContent content;
    content.Write("sounds/broken.ogg", "not a sound at all");
    // Captures from before the engine exists, so anything said while loading would be seen.
    engine::LogCapture log;
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    auto clip = LoadWhenUsed(engine, "sounds/broken");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);

    // This first question triggers the read. It fails, and the clip answers as an empty one from
    // then on.
    EXPECT_EQ(clip->Length(), 0.0f);
    EXPECT_EQ(clip->FrameCount(), 0);
    EXPECT_TRUE(clip->Samples().empty());
    // Three questions were asked of the clip, yet the failure is logged a single time.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "broken.ogg"), 1);
}

TEST(AudioClip, ShippedSoundsDecode) {
    engine::LogCapture log;
    engine::Engine engine({.fixedStep = 1.0 / 60});
    for (const char* name :
         {"win", "lose", "crystal", "kill", "sword_whoosh", "jump", "hit", "finish_flags", "die", "button"}) {
        SCOPED_TRACE(name);
        auto clip = engine.Load<engine::AudioClip>(std::string("sounds/") + name);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.05f);
        // The bounds are wide: they catch a clip that is cut off or decoded at a wrong rate, not
        // small edits to a sound.
        EXPECT_LT(clip->Length(), 3.0f);
        float peak = 0.0f;
        for (float s : clip->Samples())
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f) << "silent";
        // Samples are expected to stay within full scale, 1.0.
        EXPECT_LE(peak, 1.0f);
        EXPECT_EQ(static_cast<std::int64_t>(clip->Samples().size()), clip->FrameCount() * clip->Channels());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

}  // namespace
