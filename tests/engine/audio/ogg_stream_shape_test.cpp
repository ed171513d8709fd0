// An OGG clip's shape read from its first and last pages against the full decoder's.
#include "engine/audio/internal/ogg_stream_shape.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio_test_files.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/temp_content.h"

namespace {

using engine::audio_detail::OggStreamShape;
using engine::audio_detail::ReadOggStreamShape;
using velkar_test::TempContent;

// The reference the quick reader is compared with: vorbisfile opens the file in full, and -1 asks
// for the current stream's info and the length of the whole file. If it cannot open the file, the
// running test is marked as failed and an empty shape comes back.
OggStreamShape DecoderShape(const std::string& file) {
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0) {
        ADD_FAILURE() << "the decoder cannot open " << file;
        return {};
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    // Copied out before ov_clear, because `info` points into memory that ov_clear releases.
    const OggStreamShape shape{info->channels, static_cast<int>(info->rate), ov_pcm_total(&vorbis, -1)};
    ov_clear(&vorbis);
    return shape;
}

// Binary mode keeps every byte as it is, which the tests need to put changed Ogg pages back into a
// file.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's sounds, and tones from a second encoder: short, long, and longer than the window
// the last page is looked for in.
TEST(OggStreamShape, MatchesTheDecoder) {
    TempContent content;
    std::vector<std::string> files;
    {
        // The engine is needed only to resolve the content paths, which are kept as strings and
        // outlive this block.
        engine::Engine engine({.fixedStep = 1.0 / 60});
        for (const char* name : {"win", "lose", "crystal", "kill", "sword_whoosh", "jump", "hit",
                                 "finish_flags", "die", "button"})
            files.push_back(engine.ContentPath(std::string("sounds/") + name + ".ogg"));
    }
    for (double seconds : {0.01, 0.5, 3.0, 60.0}) {
        // The length is part of the name, so the four tones do not overwrite each other.
        const auto file = content.Root() / ("tone" + std::to_string(seconds) + ".ogg");
        audio_test::WriteTone(file, "ogg", seconds);
        files.push_back(file.string());
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::optional<OggStreamShape> quick = ReadOggStreamShape(file);
        // Ends the test here when there is no shape, since the optional is dereferenced below.
        ASSERT_TRUE(quick);
        const OggStreamShape full = DecoderShape(file);
        EXPECT_EQ(quick->channels, full.channels);
        EXPECT_EQ(quick->rate, full.rate);
        EXPECT_EQ(quick->frames, full.frames);
    }
}

// A file laid out otherwise is left to the decoder, which reads it as before.
TEST(OggStreamShape, BytesBeforeTheFirstPageAreLeftToTheDecoder) {
    TempContent content;
    audio_test::WriteTone(content.Root() / "tone.ogg", "ogg", 0.5);
    // Four bytes in front move the first page away from offset 0. The decoder searches for the
    // next page start and so gets past them.
    content.Write("sounds/padded.ogg", "junk" + ReadAll(content.Root() / "tone.ogg"));
    const std::string padded = (content.Root() / "sounds" / "padded.ogg").string();
    EXPECT_FALSE(ReadOggStreamShape(padded));

    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    auto clip = engine.Load<engine::AudioClip>("sounds/padded");
    // The quick reader gave nothing for this file, so the clip's length has to agree with the
    // decoder's count.
    EXPECT_EQ(clip->FrameCount(), DecoderShape(padded).frames);
}

// The tone with its first codebook's sync pattern broken and the page's checksum made again:
// only the decoder's set-up finds the damage.
std::string WithDamagedSetup(const std::string& bytes) {
    // The whole file goes into libogg's sync buffer in one piece and comes out again page by page,
    // to be changed and joined up.
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::string out;
    ogg_page page;
    // Gives 1 for each complete page. With all the bytes already in the buffer, another result
    // means that no further page follows directly, and the copy ends.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        const auto* body = page.body;
        const auto* end = page.body + page.body_len;
        const char setup[] = "\x05vorbis";
        // The set-up header starts with the byte 5 and "vorbis", 7 bytes without the closing zero.
        // It can follow another packet in the same page, so the whole body is searched.
        const auto* at = std::search(body, end, setup, setup + 7);
        if (at != end) {
            // Bytes 0 to 6 are the header's start and byte 7 the codebook count, so byte 8 is the
            // "B" of the first codebook.
            page.body[at - body + 8] = 'X';  // "BCV" opens every codebook
            // With the old checksum libogg would drop the page as corrupt, and the test would be
            // about a missing page instead of a bad set-up.
            ogg_page_checksum_set(&page);
        }
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
    ogg_sync_clear(&sync);
    return out;
}

TEST(OggStreamShape, DamagedSetUpFoundWhenDecodingPlaysSilentForItsLength) {
    TempContent content;
    audio_test::WriteTone(content.Root() / "tone.ogg", "ogg", 0.5);
    content.Write("sounds/damaged.ogg", WithDamagedSetup(ReadAll(content.Root() / "tone.ogg")));
    const std::string damaged = (content.Root() / "sounds" / "damaged.ogg").string();
    OggVorbis_File vorbis;
    // Makes sure that the full decoder refuses the file; otherwise the checks below would prove
    // nothing about damage.
    ASSERT_NE(ov_fopen(damaged.c_str(), &vorbis), 0) << "the damage is not where the decoder looks";

    engine::LogCapture log;
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    auto clip = engine.Load<engine::AudioClip>("sounds/damaged");
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    // Has to come before the call to Samples: loading reports no error, and the damage shows only
    // when the samples are asked for.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    const std::vector<float>& samples = clip->Samples();
    // The tone is mono, so the number of samples equals the number of frames.
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()), clip->FrameCount());
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "damaged.ogg"), 1);
}

}  // namespace
