// velkar: plays the game in a window, or headless with --headless.
#include <filesystem>
#include <iostream>

#include "app/launch_options.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/storage_module.h"

namespace {

int Run(const Velkar::LaunchOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        std::cerr << "velkar: cannot create the data folder " << options.dataDir << ": " << error.message()
                  << "\n";
        return 1;
    }
    engine::log::AddFileSink((std::filesystem::path(options.dataDir) / "velkar.log").string());

    engine::EngineOptions engineOptions;
    engineOptions.fixedStep = options.fixedStep;
    engineOptions.dataDir = options.dataDir;
    engineOptions.contentDir = options.contentDir;
    engineOptions.settings["audio"] = !options.audio.empty() ? options.audio
                                      : options.headless     ? "virtual"
                                                             : "auto";
    if (!options.inputFile.empty()) engineOptions.settings["input"] = options.inputFile;
    if (!options.screen.empty()) engineOptions.settings["screen"] = options.screen;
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
    try {
        engine.LoadScene("InitScene");
        for (std::int64_t frame = 0; !options.frames || frame < *options.frames; ++frame)
            engine.RunFrame();
    } catch (const engine::ContentError& contentError) {
        std::cerr << "velkar: " << contentError.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Velkar::LaunchOptions options;
    if (auto exitCode = Velkar::ParseLaunchOptions(argc, argv, options)) return *exitCode;
    if (!options.headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            std::cerr << "velkar: there is no display to open a window on.\n"
                         "Play without a window: velkar --headless --frames 600 (see velkar --help).\n";
            return 1;
        }
        std::cerr << "velkar: the window is not built yet; play with: velkar --headless\n";
        return 1;
    }
    return Run(options);
}
