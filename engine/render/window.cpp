#include "engine/render/window.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/render/render_module.h"

namespace engine {

#if defined(__EMSCRIPTEN__)
namespace {
// The open window (the page has one): hears the page being hidden and shown.
Window* g_pageWindow = nullptr;
}  // namespace
}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void velkar_page_hidden(int hidden) {
    if (engine::g_pageWindow) engine::g_pageWindow->SetInBackground(hidden != 0);
}

// Switching apps, locking the phone or leaving the page hides it; its animation frames stop
// with it, so the game hears it here, not from the window's events. JavaScript, kept as written:
// clang-format off
EM_JS(void, velkar_listen_to_page_visibility, (), {
    const tell = (hidden) => Module._velkar_page_hidden(hidden ? 1 : 0);
    document.addEventListener("visibilitychange", () => tell(document.visibilityState === "hidden"));
    window.addEventListener("pagehide", () => tell(true));
    window.addEventListener("pageshow", () => tell(document.visibilityState === "hidden"));
});
// clang-format on

namespace engine {
#endif

bool Window::CanOpen(std::string& why) {
#if defined(__EMSCRIPTEN__)
    // The page's canvas is the window.
    (void)why;
    return true;
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) return true;
    why = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

namespace {
// Multisampling smooths the edges of big pixels. Mesa's offscreen driver has none to offer;
// a browser on a dense phone screen already draws at the device's pixel ratio, where it
// would multiply the fill cost for little to see.
bool WantsMultisampling(const std::string& driver) {
#if defined(__EMSCRIPTEN__)
    (void)driver;
    return emscripten_get_device_pixel_ratio() < 2.0;
#else
    return driver != "offscreen";
#endif
}

// The GL driver keeps what it allocates while it loads and builds the shaders until the
// process ends; the leak checker of sanitized builds looks away from what the window's
// opening allocates.
class DriverAllocations {
public:
    DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};
}  // namespace

Window::Window(const WindowOptions& options) {
    auto driverAllocations = std::make_unique<DriverAllocations>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // OpenGL 3.3 core first; then OpenGL ES 3.0, which the same shaders also build for.
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3};
    const Attempt es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};
#if defined(__EMSCRIPTEN__)
    // WebGL 2 is OpenGL ES 3.0 and there is no desktop profile to try first.
    const bool preferEs = true;
#else
    const bool preferEs = options.preferEs;
#endif
    for (const Attempt attempt : {preferEs ? es : core, preferEs ? core : es}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        const bool multisample = WantsMultisampling(driver_);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (!window_) {
            // Without multisampling, as a last resort for this profile.
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
            window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
        }
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window with OpenGL 3.3 or OpenGL ES 3.0 (driver '" + driver_ +
                                 "'): " + error);
    }
    SDL_GL_MakeCurrent(window_, context_);
    vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlVersion = 0x1F02;
    constexpr unsigned kGlRenderer = 0x1F01;
    if (getString) {
        glVersion_ = reinterpret_cast<const char*>(getString(kGlVersion));
        log::Info("window: {} on {} ({} driver)", glVersion_,
                  reinterpret_cast<const char*>(getString(kGlRenderer)), driver_);
    }
    RefreshSize();
    RenderModule* module = RenderModule::Current();
    if (!module) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no render module in the running engine");
    }
    try {
        module->AttachContext(drawableWidth_, drawableHeight_);
    } catch (...) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
#if defined(__EMSCRIPTEN__)
    static const bool listening = (velkar_listen_to_page_visibility(), true);
    (void)listening;
    g_pageWindow = this;
#endif
}

Window::~Window() {
#if defined(__EMSCRIPTEN__)
    if (g_pageWindow == this) g_pageWindow = nullptr;
#endif
    if (RenderModule* module = RenderModule::Current()) module->DetachContext();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // The video system (and the GL driver it loaded) stays up until Shutdown: unloading and
    // loading the driver again for each window costs more than it frees.
}

void Window::Shutdown() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    Screen::SetSize(drawableWidth_, drawableHeight_);
    if (RenderModule* module = RenderModule::Current())
        module->SetDrawableSize(drawableWidth_, drawableHeight_);
}

void Window::SetInBackground(bool background) {
    inBackground_ = background;
    SetPaused(!focused_ || minimised_ || inBackground_);
}

void Window::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (onPauseChanged) onPauseChanged(paused);
}

bool Window::PollEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (onEvent) onEvent(event);
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        RefreshSize();
                        if (onResized) onResized(drawableWidth_, drawableHeight_);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised_ = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                minimised_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimised_ = false;
                break;
            default:
                break;
        }
    }
    // The offscreen driver has no focus to lose.
    if (driver_ != "offscreen") SetPaused(!focused_ || minimised_ || inBackground_);
    return open;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
