// Per-layout costs of the shipped layouts: building each one (what the level scene's start
// spends on it), and each frame of the whole game headless with a fixed step, played by the
// autoplay bot from the first tap to the result, run after run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "engine/input/input_module.h"
#include "gameplay/headless/autoplay_bot.h"
#include "gameplay/level/level_manager.h"
#include "scratch_folder.h"
#include "shipped_layouts.h"

namespace {

// An empty data folder of the benchmark's own, quiet logs, and the options every level
// benchmark plays with: a fixed 1/60 s frame and the virtual sound device.
engine::EngineOptions LevelBenchOptions(const bench::ScratchFolder& data) {
    engine::log::SetConsoleLevel(engine::LogLevel::Error);
    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    options.dataDir = data.Path().string();
    options.settings["audio"] = "virtual";
    return options;
}

void BM_LayoutFrame(benchmark::State& state) {
    const int layout = static_cast<int>(state.range(0));
    const bench::ScratchFolder data("bench-layout-" + std::to_string(layout));
    {
        engine::EngineOptions options = LevelBenchOptions(data);
        options.settings["testLayout"] = "layouts/Level" + std::to_string(layout);
        engine::Engine engine(options);
        engine::InputModule::Find()->SetSource(std::make_unique<Velkar::AutoplayBot>());
        engine.LoadScene("InitScene");
        while (!Velkar::LevelManager::Instance.Get())
            engine.RunFrame();
        bool ended = false;
        auto watch = [&] {
            Velkar::LevelManager& manager = *Velkar::LevelManager::Instance.Get();
            manager.OnWin.Subscribe(&ended, [&] { ended = true; });
            manager.OnLose.Subscribe(&ended, [&] { ended = true; });
        };
        watch();
        std::int64_t runs = 0;
        for (auto _ : state) {
            engine.RunFrame();
            if (ended) {
                state.PauseTiming();
                ++runs;
                ended = false;
                Velkar::LevelManager* before = Velkar::LevelManager::Instance.Get();
                before->Restart();
                while (Velkar::LevelManager::Instance.Get() == before ||
                       !Velkar::LevelManager::Instance.Get())
                    engine.RunFrame();
                watch();
                state.ResumeTiming();
            }
        }
        state.counters["runs"] = static_cast<double>(runs);
    }
}

// Building one layout from its template: every road, road mesh and track object with their
// colliders, as the level manager does when the level scene starts again (a restart): the
// template's tree itself becomes the level, so each build reads the layout's file again.
void BM_LayoutBuild(benchmark::State& state) {
    const bench::ScratchFolder data("bench-layout-build");
    {
        engine::Engine engine(LevelBenchOptions(data));
        engine.LoadScene("InitScene");
        while (!Velkar::LevelManager::Instance.Get())
            engine.RunFrame();
        const auto layout = engine.Load<engine::Template>("layouts/Level" + std::to_string(state.range(0)));
        for (auto _ : state) {
            engine::Object& built =
                engine::InstantiateOnce(*layout, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            state.PauseTiming();
            engine::Destroy(built);
            engine.RunFrame();
            state.ResumeTiming();
        }
    }
}

}  // namespace

BENCHMARK(BM_LayoutFrame)
    ->DenseRange(1, velkar_bench::ShippedLayoutCount())
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK(BM_LayoutBuild)
    ->DenseRange(1, velkar_bench::ShippedLayoutCount())
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
