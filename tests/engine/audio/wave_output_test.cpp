// Renders real output through OpenAL Soft's wave-file writer (its "wave" driver) and checks
// what was mixed, so the device back end is tested without a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "audio_test_files.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "support/temp_content.h"

namespace {

using velkar_test::TempContent;

// Plays the clip once at `volume` on the wave writer and returns the peak of what it wrote.
// OpenAL Soft reads its configuration once per process, so every render writes the same file.
double RenderPeak(const TempContent& folder, float volume) {
    const auto output = folder.Root() / "out.wav";
    {
        engine::Engine engine(
            {.fixedStep = 1.0 / 60, .contentDir = folder.Dir(), .settings = {{"audio", "device"}}});
        EXPECT_TRUE(engine::AudioModule::Current()->OnDevice()) << "the wave writer did not open";
        auto clip = engine.Load<engine::AudioClip>("tone");
        auto& source = engine::Object::Create("Speaker").AddComponent<engine::AudioSource>();
        source.SetClip(clip);
        source.SetVolume(volume);
        source.Play();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (source.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(source.IsPlaying());
        // Let the mixer write its last updates before the device closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return audio_test::PeakOf(output);
}

TEST(AudioWaveOutput, VolumeScalesThePeakOfTheMixedOutput) {
    TempContent folder;
    audio_test::WriteTone(folder.Root() / "tone.wav", "wav", 0.3, 0.8);
    const auto config = folder.Root() / "alsoft.conf";
    std::ofstream(config) << "[general]\n"
                             "drivers = wave\n"
                             "channels = mono\n"
                             "sample-type = float32\n"
                             "frequency = 22050\n"
                             "output-limiter = false\n"
                             "dither = false\n"
                             "[wave]\n"
                             "file = "
                          << (folder.Root() / "out.wav").string() << "\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);

    const double full = RenderPeak(folder, 1.0f);
    const double reduced = RenderPeak(folder, 0.4f);
    ASSERT_GT(full, 0.2) << "nothing audible was written";
    EXPECT_NEAR(reduced / full, 0.4, 0.02) << "peaks: " << full << " at volume 1, " << reduced << " at 0.4";
}

}  // namespace
