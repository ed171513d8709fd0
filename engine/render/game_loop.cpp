/*
 * Drives the game one frame at a time. Run, StepUntil and RunThen all come down to Step, which
 * takes the window's events, runs the engine's frame, counts it, saves any screenshots, presents
 * and then waits in Pace. The frame count and the error text belong to the loop object, so they
 * carry over from one call to the next. A failed screenshot does not end Step; it leaves a message
 * in error_, which the callers turn into exit code 1.
 */
#include "engine/render/game_loop.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_module.h"
#include "engine/render/window.h"

namespace engine {

namespace {
// Seconds on the steady clock, which does not jump when the system time is changed. Its zero point
// is arbitrary, so only differences between two readings mean anything.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int GameLoop::Run(const GameLoopOptions& options) {
    while (!options.frames || framesRun_ < *options.frames) {
        if (!Step(options)) break;
        if (!error_.empty()) return 1;
    }
    return error_.empty() ? 0 : 1;
}

bool GameLoop::StepUntil(const GameLoopOptions& options, const std::function<bool()>& stop, int& exitCode) {
    exitCode = 0;
    // The limit is tested before stepping, so frames = 0 draws nothing. With frames = 3 the third
    // call can still return true, and the fourth returns false without drawing.
    if (options.frames && framesRun_ >= *options.frames) return false;
    try {
        if (!Step(options)) return false;
    } catch (const ContentError& contentError) {
        error_ = contentError.what();
    }
    if (!error_.empty()) {
        exitCode = 1;
        return false;
    }
    return !(stop && stop());
}

#if !defined(__EMSCRIPTEN__)
int GameLoop::RunThen(const GameLoopOptions& options, std::function<bool()> stop,
                      std::function<int(int)> finished) {
    int exitCode = 0;
    while (StepUntil(options, stop, exitCode)) {
    }
    return finished(exitCode);
}
#endif

bool GameLoop::Step(const GameLoopOptions& options) {
    if (window_ && !window_->PollEvents()) return false;
    if (beforeFrame) beforeFrame();
    engine_.RunFrame();
    ++framesRun_;

    if (window_) {
        RenderModule* module = RenderModule::Current();
        auto save = [&](const std::string& path) {
            std::string problem;
            if (!module || !module->SaveScreenshot(path, problem)) {
                error_ = "screenshot " + path + ": " + (module ? problem : std::string("no render module"));
                log::Error("{}", error_);
            }
        };
        // framesRun_ already includes this frame, so screenshotEvery = 10 first writes
        // frame_000010.png. Saving comes before Present, while the drawn picture is still there to
        // be read.
        if (options.screenshotEvery > 0 && framesRun_ % options.screenshotEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof(name), "frame_%06lld.png", static_cast<long long>(framesRun_));
            save((std::filesystem::path(options.screenshotDir) / name).string());
        }
        if (!options.screenshot.empty() && options.frames && framesRun_ == *options.frames)
            save(options.screenshot);
        window_->Present();
#if !defined(__EMSCRIPTEN__)
        // In the browser the page's animation frames pace the game: waiting would block the page.
        Pace();
#endif
    }
    return true;
}

void GameLoop::Pace() {
    // A paused game (focus lost, minimised) keeps drawing, at a gentle rate.
    if (window_->Paused()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
        return;
    }
    // Vsync paces a real display; the offscreen driver and displays without vsync wait here
    // for the frame rate the game asked for. Fixed-step runs go as fast as they can.
    if (window_->VsyncOn() && window_->Driver() != "offscreen") return;
    if (engine_.GetClock().IsFixed()) return;
    const int fps = engine_.GetClock().TargetFrameRate();
    if (fps <= 0) return;
    const double period = 1.0 / fps;
    const double now = Now();
    // Each deadline follows the previous one rather than the current time, so a slightly late
    // frame is made up by a shorter wait. After a stall of more than 0.25 s the schedule restarts
    // from now; otherwise a run of frames would rush through without waiting.
    if (nextFrameAt_ <= 0.0 || now - nextFrameAt_ > 0.25) nextFrameAt_ = now;
    nextFrameAt_ += period;
    if (nextFrameAt_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
}

}  // namespace engine
