// What the command line asks of a run of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/scripted_pointer_source.h"

namespace Velkar {

struct LaunchOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    double fixedStep = 0.0;              // seconds per frame; 0 = the real clock
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    std::string contentDir;
    // Sound output: "auto", "device" or "virtual"; empty = not given (headless runs then
    // keep sound time without a device).
    std::string audio;
    std::string inputFile;  // a scripted pointer timeline (JSON)
    // The timeline read from inputFile while the command line was checked, for the input
    // facility to play: the file is read once.
    std::unique_ptr<engine::ScriptedPointerSource> inputTimeline;
    std::string screen;        // "WxH" pixels; empty = the default
    bool autoplay = false;     // the bot plays through the pointer
    float botSkill = 1.0f;     // with --autoplay: 0 (a beginner) to 1 (the bot at its best)
    std::string testLayout;    // a layout file played through the level manager's test switch
    bool untilResult = false;  // stop at the first win or loss
    int runs = 0;              // with --autoplay: stop after this many results (0: no limit)
    std::string reportFile;    // JSON report of the run
    // The window: its size in pixels, full screen, waiting for the display's refresh.
    int windowWidth = 450;
    int windowHeight = 800;
    bool fullscreen = false;
    bool vsync = true;
    // PNGs of drawn frames: of the last one (with --frames), and of every Nth into a folder.
    std::string screenshot;
    int screenshotEvery = 0;
    std::string screenshotDir;
};

// Parses argv. Returns the exit code to leave with when the run should not go on (0 after
// --help, 2 after a wrong argument, with the message already printed).
std::optional<int> ParseLaunchOptions(int argc, char** argv, LaunchOptions& options);

// $XDG_DATA_HOME/velkar, else ~/.local/share/velkar, else ./velkar-data.
std::string DefaultDataDir();

}  // namespace Velkar
