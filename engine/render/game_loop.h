// engine::GameLoop: runs the game frame by frame, with a window or headless. Both ways
// every frame is one Engine::RunFrame; the window only adds its events before the frame
// and showing the drawn picture after it (and screenshots in between). In the browser the
// page's animation frames drive the same steps (game_loop_web.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Engine;
class Window;

struct GameLoopOptions {
    std::optional<std::int64_t> frames;  // stop after this many; none = until closed
    std::string screenshot;              // PNG of the last frame (--frames N)
    int screenshotEvery = 0;             // a PNG every N frames into screenshotDir
    std::string screenshotDir;
};

class GameLoop {
public:
    // `window` null: headless.
    GameLoop(Engine& engine, Window* window) : engine_(engine), window_(window) {}

    // 0 after the last frame or when the window was closed; 1 when a screenshot could not
    // be written (the message is logged and in Error()).
    int Run(const GameLoopOptions& options);
    // Runs frames until the last one, the window is closed, a frame fails (a content error:
    // its message is in Error()) or `stop` says so after a frame; then returns what
    // `finished` makes of the exit code (0, or 1 after an error). In the browser the frames
    // come from the page's animation frames, so this never returns: `finished` runs after
    // the last frame, and everything the caller keeps on its stack stays alive until then.
    int RunThen(const GameLoopOptions& options, std::function<bool()> stop, std::function<int(int)> finished);
    // One frame of RunThen; false after the last one, with the exit code in `exitCode`.
    bool StepUntil(const GameLoopOptions& options, const std::function<bool()>& stop, int& exitCode);
    // One frame: events, the engine's frame, screenshots, showing it. False once the
    // window was closed.
    bool Step(const GameLoopOptions& options);

    std::int64_t FramesRun() const { return framesRun_; }
    const std::string& Error() const { return error_; }

    // Runs after the window's events, before each frame (tests, tools).
    std::function<void()> beforeFrame;

private:
    void Pace();

    Engine& engine_;
    Window* window_;
    std::int64_t framesRun_ = 0;
    std::string error_;
    double nextFrameAt_ = 0.0;
};

}  // namespace engine
