// velkar: plays the game in a window, or headless with --headless.
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/launch_options.h"
#include "appcore/foundation/time_manager.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_module.h"
#include "engine/input/sdl_pointer_source.h"
#include "engine/render/game_loop.h"
#include "engine/render/window.h"
#include "engine/storage/storage_module.h"
#include "gameplay/headless/headless_play.h"

namespace {

int Run(Velkar::LaunchOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        std::cerr << "velkar: cannot create the data folder " << options.dataDir << ": " << error.message()
                  << "\n";
        return 1;
    }
    // The log is the first thing written there: a folder it cannot be written in (read-only, not
    // ours, a full disk) stops the game with the folder's name instead of an abort.
    try {
        engine::log::AddFileSink((std::filesystem::path(options.dataDir) / "velkar.log").string());
    } catch (const std::exception& sinkError) {
        std::cerr << "velkar: cannot write in the data folder " << options.dataDir << " (" << sinkError.what()
                  << "); make it writable or choose another with --data-dir\n";
        return 1;
    }

    engine::EngineOptions engineOptions;
    engineOptions.fixedStep = options.fixedStep;
    engineOptions.dataDir = options.dataDir;
    engineOptions.contentDir = options.contentDir;
    engineOptions.settings["audio"] = !options.audio.empty() ? options.audio
                                      : options.headless     ? "virtual"
                                                             : "auto";
    if (!options.screen.empty()) engineOptions.settings["screen"] = options.screen;
    if (!options.testLayout.empty()) engineOptions.settings["testLayout"] = options.testLayout;
    if (options.seed) {
        engineOptions.seed = *options.seed;
        engineOptions.seedRandom = true;
    }
    engine::Engine engine(engineOptions);
    // Without its store the game would lose progress silently: stop with the reason instead.
    if (auto* storage = engine.Module<engine::StorageModule>(); storage && !storage->IsOpen()) {
        std::cerr << "velkar: " << storage->OpenError() << "\n";
        return 1;
    }
    // The timeline the command line was checked with drives the pointer.
    if (auto* input = engine.Module<engine::InputModule>(); input && options.inputTimeline)
        input->SetSource(std::move(options.inputTimeline));
    // The window (after the engine, so it goes first) draws what the same frames hold.
    std::unique_ptr<engine::Window> window;
    if (!options.headless) {
        try {
            window = std::make_unique<engine::Window>(engine::WindowOptions{.width = options.windowWidth,
                                                                            .height = options.windowHeight,
                                                                            .fullscreen = options.fullscreen,
                                                                            .vsync = options.vsync});
        } catch (const std::runtime_error& windowError) {
            std::cerr << "velkar: " << windowError.what()
                      << "\nPlay without a window: velkar --headless --frames 600 (see velkar --help).\n";
            return 1;
        }
    }
    if (window) {
        // The pointer comes from the window's mouse and touch events unless a timeline drives it.
        // The handlers look the source up at every event instead of keeping it: the bot replaces
        // (and so deletes) it, and from then on the window's pointer events go to nobody.
        auto* input = engine.Module<engine::InputModule>();
        if (input && options.inputFile.empty()) {
            input->SetSource(std::make_unique<engine::SdlPointerSource>());
            auto windowPointer = [input] { return dynamic_cast<engine::SdlPointerSource*>(input->Source()); };
            auto fitToWindow = [windowPointer, shown = window.get()] {
                if (engine::SdlPointerSource* pointer = windowPointer())
                    pointer->SetWindowMetrics(shown->WindowWidth(), shown->WindowHeight(),
                                              shown->DrawableWidth(), shown->DrawableHeight());
            };
            fitToWindow();
            window->onEvent = [windowPointer](const SDL_Event& event) {
                if (engine::SdlPointerSource* pointer = windowPointer()) pointer->HandleEvent(event);
            };
            window->onResized = [fitToWindow](int, int) { fitToWindow(); };
        }
        // Focus lost or minimised: the game pauses as the framework pauses it, and resumes after.
        window->onPauseChanged = [](bool paused) {
            if (AppCore::ITimeManager* time = AppCore::TimeManager::Instance()) time->SetIsPaused(paused);
        };
    }
    Velkar::HeadlessPlay play(engine, {.autoplay = options.autoplay,
                                       .untilResult = options.untilResult,
                                       .reportFile = options.reportFile,
                                       .runs = options.runs,
                                       .botSkill = options.botSkill,
                                       .seed = options.seed.value_or(engine::Random::kDefaultSeed)});
    // After the last frame: the report, then the window closes.
    auto finish = [&](int exitCode) {
        if (!play.Finish()) exitCode = 1;
        window.reset();
        engine::Window::Shutdown();
        return exitCode;
    };
    try {
        engine.LoadScene("InitScene");
    } catch (const engine::ContentError& contentError) {
        std::cerr << "velkar: " << contentError.what() << "\n";
        return finish(1);
    }
    engine::GameLoop loop(engine, window.get());
    const engine::GameLoopOptions loopOptions{.frames = options.frames,
                                              .screenshot = options.screenshot,
                                              .screenshotEvery = options.screenshotEvery,
                                              .screenshotDir = options.screenshotDir};
    // --until-result and --runs stop after the frame in which the first (or the last
    // asked-for) result happened.
    const bool stopOnResult = options.untilResult || options.runs > 0;
    return loop.RunThen(
        loopOptions, [&] { return stopOnResult && play.Done(); },
        [&](int exitCode) {
            if (exitCode != 0) std::cerr << "velkar: " << loop.Error() << "\n";
            return finish(exitCode);
        });
}

}  // namespace

int main(int argc, char** argv) {
    Velkar::LaunchOptions options;
    if (auto exitCode = Velkar::ParseLaunchOptions(argc, argv, options)) return *exitCode;
    std::string noWindow;
    if (!options.headless && !engine::Window::CanOpen(noWindow)) {
        std::cerr << "velkar: " << noWindow
                  << ".\nPlay without a window: velkar --headless --frames 600 (see velkar --help),\n"
                     "or draw without a display: SDL_VIDEODRIVER=offscreen velkar --frames 300 --screenshot "
                     "shot.png\n";
        return 1;
    }
    return Run(options);
}
