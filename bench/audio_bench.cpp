// One-shot sound effects through the pooled streams: what starting and completing a sound
// costs, and whether the pool keeps up without making objects once it has warmed up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "appcore/audio/audio_clip_extensions.h"
#include "appcore/audio/audio_group_manager.h"
#include "appcore/audio/audio_settings_manager.h"
#include "appcore/audio/audio_stream.h"
#include "appcore/audio/audio_stream_extensions.h"
#include "appcore/audio/audio_stream_manager.h"
#include "appcore/foundation/time_manager.h"
#include "appcore/persistence/data_manager.h"
#include "appcore/persistence/json_manager.h"
#include "appcore/utilities/pool.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

constexpr int kSounds = 1000;
constexpr double kStep = 1.0 / 60;

// Objects of every loaded scene and the surviving one, children included.
int ObjectCount(engine::Engine& engine) {
    int count = 0;
    auto walk = [&count](auto&& self, engine::Object& object) -> void {
        ++count;
        for (engine::Object* child : object.Children())
            self(self, *child);
    };
    std::vector<engine::Scene*> scenes = engine.LoadedScenes();
    scenes.push_back(&engine.SurvivingScene());
    for (engine::Scene* scene : scenes) {
        for (int i = 0; i < scene->RootCount(); ++i)
            walk(walk, scene->Root(i));
    }
    return count;
}

// The game's services in start-up order, over a data folder of its own.
class AudioBench {
public:
    AudioBench()
        : folder_(std::filesystem::temp_directory_path() /
                  ("velkar-audio-bench-" + std::to_string(std::random_device{}()))),
          engine_(Options(folder_)) {
        engine::Object::Create("TimeManager").AddComponent<AppCore::TimeManager>();
        engine::Object::Create("JsonManager").AddComponent<AppCore::JsonManager>();
        engine::Object::Create("DataManager").AddComponent<AppCore::DataManager>();
        engine::Object::Create("AudioGroupManager").AddComponent<AppCore::AudioGroupManager>();
        engine::Object::Create("AudioSettingsManager").AddComponent<AppCore::AudioSettingsManager>();
        engine::Object::Create("AudioStreamManager").AddComponent<AppCore::AudioStreamManager>();
        // Three frames long at 60 frames a second.
        clip_ = std::make_shared<engine::AudioClip>("blip", std::vector<float>(1100, 0.2f), 1, 22050);
    }
    ~AudioBench() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    engine::Engine& Engine() { return engine_; }
    const std::shared_ptr<engine::AudioClip>& Clip() const { return clip_; }
    int Streams() const {
        auto* manager = static_cast<AppCore::AudioStreamManager*>(AppCore::AudioStreamManager::Instance());
        return static_cast<int>(manager->StreamPool()->AllItems().size());
    }
    int Idle() const {
        auto* manager = static_cast<AppCore::AudioStreamManager*>(AppCore::AudioStreamManager::Instance());
        return static_cast<int>(manager->StreamPool()->InactiveItems().size());
    }
    // Plays `perFrame` sounds each frame until `count` have started, then runs frames until
    // every stream is back in the pool.
    void PlayThroughFrames(int count, int perFrame) {
        for (int started = 0; started < count;) {
            for (int i = 0; i < perFrame && started < count; ++i, ++started)
                AudioClipExtensions::Play(clip_, 0.8f, 1.0f);
            engine_.RunFrame();
        }
        while (Idle() < Streams())
            engine_.RunFrame();
    }

private:
    static engine::EngineOptions Options(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        engine::EngineOptions options;
        options.fixedStep = kStep;
        options.dataDir = folder.string();
        options.settings["audio"] = "virtual";
        return options;
    }

    std::filesystem::path folder_;
    engine::Engine engine_;
    std::shared_ptr<engine::AudioClip> clip_;
};

// 1,000 sounds, ten started per frame, each completing when its clip ends three frames
// later; the frames themselves are part of the cost.
void BM_OneShotSoundsThroughFrames(benchmark::State& state) {
    engine::log::SetConsoleLevel(engine::LogLevel::Warning);
    AudioBench bench;
    bench.PlayThroughFrames(kSounds, 10);  // warm-up: the pool grows to what this needs
    const int objectsAfterWarmUp = ObjectCount(bench.Engine());
    const int streamsAfterWarmUp = bench.Streams();
    for (auto _ : state)
        bench.PlayThroughFrames(kSounds, 10);
    state.SetItemsProcessed(state.iterations() * kSounds);
    state.counters["objects_created"] = ObjectCount(bench.Engine()) - objectsAfterWarmUp;
    state.counters["streams"] = bench.Streams();
    state.counters["streams_created"] = bench.Streams() - streamsAfterWarmUp;
    state.counters["per_sound"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSounds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneShotSoundsThroughFrames)->Unit(benchmark::kMillisecond);

// The stream work alone: 1,000 times take a stream, configure and start it, and complete it
// at once with Stop (back to the pool), without frames in between.
void BM_OneShotSoundsStartAndStop(benchmark::State& state) {
    engine::log::SetConsoleLevel(engine::LogLevel::Warning);
    AudioBench bench;
    // The same stream settings as AudioClipExtensions::Play, keeping the stream to stop it.
    auto playAndStop = [&] {
        for (int i = 0; i < kSounds; ++i) {
            AppCore::IAudioStream* stream =
                AppCore::AudioStream::Play(bench.Clip(), {}, 0.8f, nullptr, std::nullopt, false, false, false,
                                           1.0f, AppCore::OverrideAudioSettingsFlag::None);
            AppCore::AudioStreamExtensions::Stop(stream);
        }
    };
    playAndStop();
    const int objectsAfterWarmUp = ObjectCount(bench.Engine());
    for (auto _ : state)
        playAndStop();
    state.SetItemsProcessed(state.iterations() * kSounds);
    state.counters["objects_created"] = ObjectCount(bench.Engine()) - objectsAfterWarmUp;
    state.counters["streams"] = bench.Streams();
    state.counters["per_sound"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSounds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneShotSoundsStartAndStop)->Unit(benchmark::kMillisecond);

}  // namespace
