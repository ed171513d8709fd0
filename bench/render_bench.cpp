// Rendering costs under the offscreen driver (Mesa's software GL, no display): a frame of
// each shipped layout as the autoplay bot plays it, with its draw calls; the game's start-up
// to its first drawn level frame; one frame of a synthetic run-like scene at growing crystal
// counts; and the particle simulation on its own. Where no GL context can be made the GL
// benchmarks report why and are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_module.h"
#include "engine/render/road_ribbon.h"
#include "engine/render/window.h"
#include "engine/render/world_text.h"
#include "gameplay/headless/autoplay_bot.h"
#include "gameplay/level/level_manager.h"
#include "scratch_folder.h"
#include "shipped_layouts.h"

namespace {

// The offscreen window the GL benchmarks draw into, or none (with the benchmark skipped and
// the reason given) where no context can be made.
std::unique_ptr<engine::Window> OpenWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    if (!engine::Window::CanOpen(why)) {
        state.SkipWithError(("skipped, no window: " + why).c_str());
        return nullptr;
    }
    try {
        return std::make_unique<engine::Window>(
            engine::WindowOptions{.width = 540, .height = 1170, .vsync = false});
    } catch (const std::runtime_error& error) {
        state.SkipWithError((std::string("skipped, no GL context: ") + error.what()).c_str());
        return nullptr;
    }
}

engine::EngineOptions GameOptions(const bench::ScratchFolder& data, const std::string& layout) {
    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    options.dataDir = data.Path().string();
    options.settings["audio"] = "virtual";
    if (!layout.empty()) options.settings["testLayout"] = layout;
    return options;
}

// Frames of a run under way: the bot has tapped and is steering.
constexpr int kIntoTheRun = 120;

// One drawn frame of the real level scene, layout by layout, played by the autoplay bot from
// mid-run on; a result's page and the restart after it are left out of the timing.
void BM_LayoutDrawnFrame(benchmark::State& state) {
    const std::string layout = "Level" + std::to_string(state.range(0));
    engine::log::SetConsoleLevel(engine::LogLevel::Error);
    bench::ScratchFolder data("bench-render-" + layout);
    engine::Engine engine(GameOptions(data, "layouts/" + layout));
    std::unique_ptr<engine::Window> window = OpenWindow(state);
    if (!window) return;
    engine::InputModule::Find()->SetSource(std::make_unique<Velkar::AutoplayBot>());
    engine.LoadScene("InitScene");

    bool ended = false;
    // Runs frames until a level is `frames` frames into its run, and listens for its result.
    auto enterRun = [&](Velkar::LevelManager* previous) {
        while (!Velkar::LevelManager::Instance.Get() || Velkar::LevelManager::Instance.Get() == previous)
            engine.RunFrame();
        Velkar::LevelManager& manager = *Velkar::LevelManager::Instance.Get();
        manager.OnWin.Subscribe(&ended, [&] { ended = true; });
        manager.OnLose.Subscribe(&ended, [&] { ended = true; });
        for (int i = 0; i < kIntoTheRun; ++i)
            engine.RunFrame();
        ended = false;
    };
    enterRun(nullptr);

    double drawCalls = 0, batches = 0, triangles = 0, uiItems = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        engine.RunFrame();
        window->Present();
        const engine::FrameStats& stats = engine::RenderModule::Current()->LastFrame();
        drawCalls += stats.drawCalls;
        batches += stats.batches;
        triangles += stats.triangles;
        uiItems += stats.uiItems;
        if (ended) {
            state.PauseTiming();
            ++runs;
            enterRun(Velkar::LevelManager::Instance.Get());
            state.ResumeTiming();
        }
    }
    state.counters["drawCalls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["meshBatches"] = benchmark::Counter(batches, benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
    state.counters["uiItems"] = benchmark::Counter(uiItems, benchmark::Counter::kAvgIterations);
    state.counters["results"] = static_cast<double>(runs);
    if (const char* folder = std::getenv("VELKAR_BENCH_PICTURE")) {
        std::string error;
        engine::RenderModule::Current()->SaveScreenshot(std::string(folder) + "/" + layout + ".png", error);
    }
}
BENCHMARK(BM_LayoutDrawnFrame)
    ->DenseRange(1, velkar_bench::ShippedLayoutCount())
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// From nothing to the first drawn frame of the level: the engine and its modules, the window
// and its shaders, the start scene, the settings and services, and the level scene loaded
// and drawn once.
void BM_GameStartupToFirstLevelFrame(benchmark::State& state) {
    engine::log::SetConsoleLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        // Each start is a first start, from an empty data folder.
        state.PauseTiming();
        std::optional<bench::ScratchFolder> data;
        data.emplace("bench-render-startup");
        state.ResumeTiming();
        std::optional<engine::Engine> engine;
        engine.emplace(GameOptions(*data, ""));
        std::unique_ptr<engine::Window> window = OpenWindow(state);
        if (!window) return;
        engine->LoadScene("InitScene");
        // The level scene replaces the start scene at the end of a frame; the next one draws it.
        while (!Velkar::LevelManager::Instance.Get())
            engine->RunFrame();
        engine->RunFrame();
        window->Present();
        state.PauseTiming();
        window.reset();
        engine.reset();
        data.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameStartupToFirstLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

engine::EngineOptions Options() {
    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    return options;
}

engine::MeshRenderer& Draw(engine::Object& object, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(0, std::move(material));
    return renderer;
}

// A road 200 m long with `crystals` gems along it, an enemy with a label every 10 m and a
// few particle effects, seen by the game's chase camera.
void BuildRun(int crystals) {
    engine::Object& cameraObject = engine::Object::Create("Camera");
    cameraObject.SetPosition({0, 6, -8});
    cameraObject.SetEulerAngles({25, 0, 0});
    cameraObject.AddComponent<engine::Camera>();
    engine::Object& sun = engine::Object::Create("Sun");
    sun.SetEulerAngles({50, -30, 0});
    sun.AddComponent<engine::DirectionalLight>();

    engine::RoadRibbon::Shape shape;
    auto road = engine::RoadRibbon::FromCurve(
        [](float t) { return engine::Vec3(std::sin(t * 6.0f) * 6.0f, 0.0f, t * 200.0f); }, 200.0f, shape);
    engine::Object& roadObject = engine::Object::Create("Road");
    auto& roadRenderer =
        Draw(roadObject, road, std::make_shared<engine::Material>(engine::Color{0.95f, 0.8f, 0.55f, 1}));
    roadRenderer.SetSharedMaterial(1,
                                   std::make_shared<engine::Material>(engine::Color{0.8f, 0.55f, 0.35f, 1}));

    auto gem = engine::MeshPrimitives::Gem(0.3f, 0.6f);
    auto gold = std::make_shared<engine::Material>(engine::Color{0.3f, 0.9f, 1.0f, 1});
    for (int i = 0; i < crystals; ++i) {
        engine::Object& crystal = engine::Object::Create("Crystal");
        crystal.SetPosition(
            {static_cast<float>(i % 3 - 1), 0.8f, 2.0f + 198.0f * static_cast<float>(i) / crystals});
        Draw(crystal, gem, gold);
    }
    auto body = engine::MeshPrimitives::Capsule(0.4f, 1.8f);
    auto red = std::make_shared<engine::Material>(engine::Color{0.95f, 0.3f, 0.3f, 1});
    for (int i = 0; i < 20; ++i) {
        engine::Object& enemy = engine::Object::Create("Enemy");
        enemy.SetPosition({0.0f, 0.9f, 10.0f * static_cast<float>(i)});
        Draw(enemy, body, red);
        engine::Object& label = engine::Object::Create("Label", enemy);
        label.SetLocalPosition({0, 1.5f, 0});
        auto& text = label.AddComponent<engine::WorldText>();
        text.SetText("Lv" + std::to_string(i * 3));
        text.SetCharacterSize(0.5f);
    }
    for (int i = 0; i < 4; ++i) {
        engine::Object& splash = engine::Object::Create("Splash");
        splash.SetPosition({0, 1, 5.0f + 5.0f * static_cast<float>(i)});
        auto& effect = splash.AddComponent<engine::ParticleEffect>();
        effect.looping = true;
        effect.rateOverTime = 60.0f;
        effect.randomColors = {{1, 0.3f, 0.3f, 1}, {1, 0.9f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}};
        effect.Play();
    }
}

void BM_OffscreenRunFrame(benchmark::State& state) {
    engine::Engine engine(Options());
    std::unique_ptr<engine::Window> window = OpenWindow(state);
    if (!window) return;
    BuildRun(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i)
        engine.RunFrame();  // let the particles fill in
    for (auto _ : state) {
        engine.RunFrame();
        window->Present();
    }
    const engine::FrameStats& stats = engine::RenderModule::Current()->LastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["particles"] = stats.particles;
    // A look at what was measured: VELKAR_BENCH_PICTURE=DIR keeps the last frame.
    if (const char* folder = std::getenv("VELKAR_BENCH_PICTURE")) {
        std::string error;
        engine::RenderModule::Current()->SaveScreenshot(
            std::string(folder) + "/run_" + std::to_string(state.range(0)) + ".png", error);
    }
}
BENCHMARK(BM_OffscreenRunFrame)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ParticleSimulation(benchmark::State& state) {
    engine::Engine engine(Options());
    engine::Object& object = engine::Object::Create("Fountain");
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.maxParticles = static_cast<int>(state.range(0));
    effect.startLifetime = {1000.0f, 1000.0f};
    effect.bursts = {{.time = 0.0f, .count = static_cast<int>(state.range(0))}};
    effect.Play();
    for (auto _ : state)
        effect.Simulate(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleSimulation)->Arg(1000)->Arg(10000);

// The engine layer alone: engine, window and shaders, and a built scene drawn once.
void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine engine(Options());
        std::unique_ptr<engine::Window> window = OpenWindow(state);
        if (!window) return;
        BuildRun(50);
        engine.RunFrame();
        window->Present();
    }
}
BENCHMARK(BM_StartupToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
