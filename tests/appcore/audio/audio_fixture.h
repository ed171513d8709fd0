// The audio services as start-up makes them (time, JSON, data, then the three audio
// managers) over a data folder of the test's own, and short clips made in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "appcore/audio/audio_group_manager.h"
#include "appcore/audio/audio_settings_manager.h"
#include "appcore/audio/audio_stream.h"
#include "appcore/audio/audio_stream_manager.h"
#include "appcore/utilities/pool.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "support/temp_content.h"

namespace audio_test {

// A clip of `seconds` of a quiet constant tone.
std::shared_ptr<engine::AudioClip> MakeClip(float seconds, std::string name = "clip");

// Start-up up to the data manager.
void StartBaseServices();
// The three audio managers, in start-up order.
void StartAudioServices();

class AudioServices : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 50;

    AudioServices();

    AppCore::AudioSettingsLayer& Master();
    AppCore::AudioGroup& DefaultGroup();
    AppCore::AudioGroup& MusicGroup();
    AppCore::Pool& StreamPool();
    // Copies idle in the pool / all copies the pool made.
    int IdleStreams();
    int AllStreams();
    void RunFrames(int count);

    velkar_test::TempContent data;
    engine::Engine engine;
};

}  // namespace audio_test
