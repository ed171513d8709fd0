// engine::Window: the game's SDL2 window with its OpenGL context (3.3 core, or OpenGL ES
// 3.0 where only that is offered), attached to the render module while it is open. With
// SDL_VIDEODRIVER=offscreen it draws through Mesa's software GL with no display at all.
#pragma once

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Velkar";
    int width = 450;  // a phone held upright
    int height = 800;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    // Ask for OpenGL ES 3.0 before OpenGL 3.3 core (what phones run; tests use it to build
    // the shaders as ES).
    bool preferEs = false;
};

class Window {
public:
    // Opens the window and attaches its context to the running engine's render module.
    // Throws std::runtime_error naming what failed (no display, no GL 3.3 or ES 3.0, ...).
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a window can be opened here at all: a display, or SDL_VIDEODRIVER naming a
    // driver that needs none. Fills `why` when not.
    static bool CanOpen(std::string& why);

    // Closes the video system after the last window (at the end of the program).
    static void Shutdown();

    // Handles the pending events; false once the player asked to close the window.
    bool PollEvents();
    // Shows the drawn frame.
    void Present();
    // The app went to the background or came back, told by the platform rather than by the
    // window's events: a browser hiding the page stops the frames (and so PollEvents) at
    // once, and the game must pause before that. Pauses as minimising does.
    void SetInBackground(bool background);

    // Every event, before the window looks at it (pointer input listens here).
    std::function<void(const SDL_Event&)> onEvent;
    // Focus lost or minimised (true), focus back and shown (false).
    std::function<void(bool)> onPauseChanged;
    // The drawable size changed (pixels).
    std::function<void(int, int)> onResized;

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    int WindowWidth() const { return windowWidth_; }
    int WindowHeight() const { return windowHeight_; }
    bool Paused() const { return paused_; }
    bool VsyncOn() const { return vsync_; }
    const std::string& Driver() const { return driver_; }
    const std::string& GlVersion() const { return glVersion_; }

private:
    void RefreshSize();
    void SetPaused(bool paused);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool focused_ = true;
    bool minimised_ = false;
    bool inBackground_ = false;
    bool paused_ = false;
    bool vsync_ = false;
    std::string driver_;
    std::string glVersion_;
};

}  // namespace engine
