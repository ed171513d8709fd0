/*
 * Turns argv into a LaunchOptions in three stages. First the options are declared, each bound to a
 * field or to a local variable. Then one parse converts the text, after the validators have judged
 * each value on its own. Last come the checks that involve several options or a value's inner
 * format, followed by the defaults that depend on other options. The order of that last stage
 * matters, because later checks read fields that earlier steps fill in. On failure the message is
 * already printed and the options may be half filled, so the caller has to leave with the returned
 * code.
 */
#include "app/launch_options.h"

#include <CLI/CLI.hpp>

#include "engine/core/content_error.h"
#include "engine/input/input_module.h"
#include "engine/input/scripted_pointer_source.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Velkar {

// A variable that is set but empty counts as unset; otherwise the result would be "/velkar", at
// the root of the file system. The last fallback is relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/velkar";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/velkar";
    return "velkar-data";
}

namespace {

// The number must span the whole text: "12x" stops at the x and gives nullopt, as do empty text, a
// leading space or plus sign, and a value too large for 64 bits.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

// Checks an option's text before the argument library converts it, so a wrong value is
// answered with what is wanted instead of the library's own range text. `wanted` reads as
// "a whole number of frames, at least 1".
CLI::Validator WholeNumber(std::string wanted, std::int64_t least, std::int64_t most) {
    // The captures are copies because the validator runs later, inside app.parse, when this
    // function's parameters are gone.
    return CLI::Validator(
        [wanted, least, most](std::string& text) -> std::string {
            const std::optional<std::int64_t> value = ParseWholeNumber(text);
            if (value && *value >= least && *value <= most) return "";
            return "expected " + wanted + ", got '" + text + "'";
        },
        "");
}

// The same for a finite real number that `fits`; NaN and the infinities never do.
CLI::Validator RealNumber(std::string wanted, bool (*fits)(double)) {
    return CLI::Validator(
        [wanted, fits](std::string& text) -> std::string {
            // strtod rather than from_chars: the browser build's C++ library has no floating-point
            // from_chars. The game never changes the C locale, so the point is the decimal mark.
            char* at = nullptr;
            // strtod sets errno on a range error but does not clear it on success, so a leftover
            // value would reject a good number. With it cleared, "1e999" is refused through
            // ERANGE.
            errno = 0;
            const double value = std::strtod(text.c_str(), &at);
            // strtod skips leading blanks, so " 1" has to be caught by looking at the first
            // character. The cast is needed because isspace is undefined for negative char values.
            // Comparing the end pointer refuses trailing text such as "0.5s".
            const bool whole = !text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) &&
                               at == text.c_str() + text.size();
            if (whole && errno == 0 && std::isfinite(value) && fits(value)) return "";
            return "expected " + wanted + ", got '" + text + "'";
        },
        "");
}

// The argument library's checks without their type labels, which --help would otherwise
// append to the value's name ("FILE:FILE").
CLI::Validator Unlabelled(const CLI::Validator& check) {
    // On a const validator, description returns a changed copy, so the check passed in keeps its
    // label.
    return check.description("");
}

// The type's own limit, so in practice only the lower bound of --frames can fail the range test;
// larger numbers already fail to parse.
constexpr std::int64_t kMostFrames = std::numeric_limits<std::int64_t>::max();

}  // namespace

std::optional<int> ParseLaunchOptions(int argc, char** argv, LaunchOptions& options) {
    CLI::App app{"Velkar: a one-finger runner. Drag sideways to steer, grow by beating weaker enemies."};
    app.set_version_flag("--version", "Velkar 0.1");

    app.add_flag("--headless", options.headless,
                 "Run the same game without a window (tests, benchmarks, bots)");
    // A local, because the field is an optional that must stay empty when the option is absent. It
    // is copied over after the parse.
    std::int64_t frames = 0;
    auto* framesOption = app.add_option("--frames", frames, "Stop after N frames")
                             ->type_name("N")
                             ->check(WholeNumber("a whole number of frames, at least 1", 1, kMostFrames));
    // The check refuses 0, so a fixedStep of 0 after the parse means that the option was not
    // given. The headless default at the end relies on this.
    app.add_option(
           "--fixed-step", options.fixedStep,
           "Every frame lasts S seconds of real time (default: headless 1/60, window: the real clock)")
        ->type_name("S")
        ->check(RealNumber("a number of seconds above 0, such as 0.02", [](double s) { return s > 0.0; }));
    // 0 is a valid seed, so the value cannot show whether one was given; seedOption is asked
    // instead.
    std::uint32_t seed = 0;
    auto* seedOption = app.add_option("--seed", seed, "Seed of the shared random generator")
                           ->type_name("N")
                           ->check(WholeNumber("a whole number from 0 to 4294967295", 0,
                                               std::numeric_limits<std::uint32_t>::max()));
    // default_str only changes what --help shows. The folder itself is filled in at the end, when
    // dataDir is still empty.
    app.add_option("--data-dir", options.dataDir, "Folder for the device store, logs and records")
        ->type_name("DIR")
        ->default_str(DefaultDataDir());
    app.add_option("--content-dir", options.contentDir, "Folder of the game's content")->type_name("DIR");
    app.add_option("--audio", options.audio,
                   "Sound output: auto (a device when one opens), device, or virtual (no output, "
                   "exact timing); default: auto, headless: virtual")
        ->type_name("MODE")
        ->check(Unlabelled(CLI::IsMember({"auto", "device", "virtual"})));
    app.add_option("--input", options.inputFile,
                   "Drive the pointer from a JSON timeline: "
                   "[{\"frame\": N, \"action\": \"press|move|release\", \"x\": px, \"y\": px}, ...]")
        ->type_name("FILE")
        ->check(Unlabelled(CLI::ExistingFile));
    app.add_option("--screen", options.screen, "Screen size in pixels when headless (default 1080x2340)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", options.fullscreen, "Play full screen");
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh between frames");
    std::string windowSize;
    auto* windowSizeOption =
        app.add_option("--window-size", windowSize, "Window size in pixels (default 450x800)")
            ->type_name("WxH");
    app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (needs --frames N)")
        ->type_name("FILE");
    // Receives both values, N first and DIR second. N is checked after the parse because a
    // validator attached here would run on DIR as well.
    std::vector<std::string> every;
    auto* everyOption = app.add_option("--screenshot-every", every, "Write a PNG every N frames into DIR")
                            ->expected(2)
                            ->option_text("N DIR");
    auto* autoplayOption =
        app.add_flag("--autoplay", options.autoplay,
                     "A bot plays: it taps to start and drags toward enemies it can beat and crystals");
    double botSkill = 1.0;
    auto* botSkillOption =
        app.add_option("--bot-skill", botSkill,
                       "With --autoplay: how well the bot plays, from 0 (a beginner: late, "
                       "unsteady, misreads levels) to 1 (default: its best)")
            ->type_name("S")
            ->check(RealNumber("a number from 0 to 1", [](double s) { return s >= 0.0 && s <= 1.0; }));
    app.add_option("--test-layout", options.testLayout,
                   "Play this layout file (a level template) instead of the layout of the stored level")
        ->type_name("FILE")
        ->check(Unlabelled(CLI::ExistingFile));
    app.add_flag("--until-result", options.untilResult, "Stop at the first win or loss");
    // 0 stands for no limit in the field and cannot be typed, since the check starts at 1.
    auto* runsOption =
        app.add_option("--runs", options.runs,
                       "With --autoplay: play N runs in a row, pressing the result page's button, then stop")
            ->type_name("N")
            ->check(WholeNumber("a whole number of runs, at least 1", 1, std::numeric_limits<int>::max()));
    app.add_option("--report", options.reportFile,
                   "Write what happened as JSON: runs, stored level and coins, analytics, haptics, sounds")
        ->type_name("FILE");
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must come first;
    // otherwise --help would end with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        // Called for the message it prints. Its own exit code is dropped so that each wrong
        // argument ends with 2.
        app.exit(error);
        return 2;
    }
    // Only the format is tested here; the text itself is passed on to the engine's settings.
    if (!options.screen.empty() && !engine::InputModule::ParseScreenSize(options.screen)) {
        std::cerr << "--screen: expected WIDTHxHEIGHT in pixels, such as 1080x2340, not \"" << options.screen
                  << "\"\nRun with --help for more information.\n";
        return 2;
    }
    // Reading the timeline now lets a malformed file end the run before an engine or a window
    // exists.
    if (!options.inputFile.empty()) {
        try {
            options.inputTimeline = engine::ScriptedPointerSource::FromFile(options.inputFile);
        } catch (const engine::ContentError& error) {
            std::cerr << "--input: " << error.what() << "\n";
            return 2;
        }
    }
    // An Option tests true when it appeared on the command line, whatever its value, so giving a
    // default explicitly still counts as given.
    if (*runsOption && !*autoplayOption) {
        std::cerr << "--runs needs --autoplay: the bot presses the result page's button between runs\n"
                     "Run with --help for more information.\n";
        return 2;
    }
    if (*botSkillOption) {
        if (!*autoplayOption) {
            std::cerr << "--bot-skill needs --autoplay: it sets how well the bot plays\n"
                         "Run with --help for more information.\n";
            return 2;
        }
        // Narrowed only after the range check. Without the option the field keeps its own default
        // of 1.
        options.botSkill = static_cast<float>(botSkill);
    }
    if (*autoplayOption && !options.inputFile.empty()) {
        std::cerr << "--autoplay and --input both drive the pointer: choose one\n"
                     "Run with --help for more information.\n";
        return 2;
    }
    // The layout loader reads paths from the content folder; a file named here is the user's.
    if (!options.testLayout.empty()) {
        // Relative names are resolved against the working directory: run from /games/bin,
        // "../levels/a.json" becomes "/games/levels/a.json". Symbolic links are not followed.
        options.testLayout = std::filesystem::absolute(options.testLayout).lexically_normal().string();
    }
    // Must come before the --screenshot check below, which reads options.frames.
    if (*framesOption) options.frames = frames;
    auto fail = [](const std::string& message) {
        std::cerr << message << "\nRun with --help for more information.\n";
        return 2;
    };
    if (*windowSizeOption) {
        const std::optional<engine::ScreenSize> size = engine::InputModule::ParseScreenSize(windowSize);
        // The size is read only once it is known to have parsed. Both limits are allowed: 64x8192
        // passes, 63x800 does not.
        if (!size || size->width < 64 || size->height < 64 || size->width > 8192 || size->height > 8192)
            return fail("--window-size: expected WIDTHxHEIGHT in pixels (64 to 8192 each), got '" +
                        windowSize + "'");
        options.windowWidth = size->width;
        options.windowHeight = size->height;
    }
    if (*everyOption) {
        const std::optional<std::int64_t> n = ParseWholeNumber(every[0]);
        // The upper bound protects the cast to int below: 2147483647 passes, 2147483648 is
        // refused.
        if (!n || *n < 1 || *n > std::numeric_limits<int>::max())
            return fail(
                "--screenshot-every: expected N DIR with N a whole number of frames, at least 1, got '" +
                every[0] + "'");
        options.screenshotEvery = static_cast<int>(*n);
        options.screenshotDir = every[1];
    }
    if (!options.screenshot.empty() && !options.frames)
        return fail("--screenshot needs --frames N: the frame to take");
    // Covers both screenshot options, so it has to follow the step that sets screenshotEvery.
    if (options.headless && (!options.screenshot.empty() || options.screenshotEvery > 0))
        return fail(
            "screenshots need drawn frames: leave out --headless (SDL_VIDEODRIVER=offscreen draws without a "
            "display)");
    if (*seedOption) options.seed = seed;
    options.vsync = !noVsync;
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    // A headless run without a given step advances 1/60 second per frame instead of following the
    // real clock. A windowed run keeps 0, and a given step is above 0 and stays.
    if (options.headless && options.fixedStep <= 0.0) options.fixedStep = 1.0 / 60.0;
    return std::nullopt;
}

}  // namespace Velkar
