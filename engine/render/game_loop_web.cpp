// GameLoop::RunThen in the browser: the page's animation frames call one step each, and the
// page is told how far the game has got (frames drawn, game time, paused) after every frame
// and when the run stops, so automated runs and tests can follow it.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/render/game_loop.h"
#include "engine/render/window.h"

// The page's hooks (velkar_page.js): the state after every frame, and the end of the run.
// JavaScript, kept as written:
// clang-format off
EM_JS(void, velkar_publish_frame, (double frames, double gameTime, double realTime, int paused, const char* scene), {
    const state = {frames: frames, gameTime: gameTime, realTime: realTime, paused: !!paused, scene: UTF8ToString(scene)};
    if (Module.onVelkarFrame) Module.onVelkarFrame(state);
});
EM_JS(void, velkar_publish_stop, (int exitCode), {
    if (Module.onVelkarStopped) Module.onVelkarStopped(exitCode);
});
// clang-format on

namespace engine {

namespace {

struct BrowserRun {
    GameLoop* loop = nullptr;
    Engine* engine = nullptr;
    Window* window = nullptr;
    GameLoopOptions options;
    std::function<bool()> stop;
    std::function<int(int)> finished;
};

// The one run in progress (the page runs one game); owned here until it stops.
std::unique_ptr<BrowserRun> g_run;

void PublishState(const BrowserRun& run) {
    Clock& clock = run.engine->GetClock();
    const bool paused = run.window && run.window->Paused();
    const std::string& scene = run.engine->ActiveScene().Name();
    velkar_publish_frame(static_cast<double>(clock.FrameCount()), clock.GameTime(), clock.RealTime(),
                         paused ? 1 : 0, scene.c_str());
}

void BrowserFrame() {
    if (!g_run) return;
    int exitCode = 0;
    const bool more = g_run->loop->StepUntil(g_run->options, g_run->stop, exitCode);
    PublishState(*g_run);
    if (more) return;
    emscripten_cancel_main_loop();
    // The caller's clean-up closes the window and writes the report; the page hears after it.
    std::unique_ptr<BrowserRun> run = std::move(g_run);
    const int finishedCode = run->finished(exitCode);
    velkar_publish_stop(finishedCode);
}

}  // namespace

int GameLoop::RunThen(const GameLoopOptions& options, std::function<bool()> stop,
                      std::function<int(int)> finished) {
    g_run = std::make_unique<BrowserRun>(
        BrowserRun{this, &engine_, window_, options, std::move(stop), std::move(finished)});
    // 0 frames per second: one step per animation frame. The call does not return (the
    // caller's stack stays as it is, so what it holds lives on for the frames).
    emscripten_set_main_loop(BrowserFrame, 0, 1);
    return 0;
}

}  // namespace engine

#endif
