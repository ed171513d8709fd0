// The input facility of the frame: polls the pointer source at the start of every frame and
// keeps the primary pointer's state for that frame, plus the screen size in pixels.
//
// Settings (EngineOptions::settings): "input" = a pointer timeline file (see
// ScriptedPointerSource), "screen" = "WxH" in pixels (headless default 1080x2340).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/input/pointer_source.h"

namespace engine {

struct ScreenSize {
    int width = 1080;
    int height = 2340;
};

class InputModule final : public EngineModule {
public:
    // Reads the settings; a bad timeline file throws ContentError, a bad screen size
    // std::invalid_argument, each naming what is wrong.
    explicit InputModule(Engine& engine);

    // The running engine's input module, or null (an engine made without modules).
    static InputModule* Find();

    // "1080x2340" -> {1080, 2340}; nullopt unless both are positive whole numbers.
    static std::optional<ScreenSize> ParseScreenSize(const std::string& text);

    void PollInput() override;

    // The one source the pointer comes from; null leaves the pointer resting where it is.
    void SetSource(std::unique_ptr<PointerSource> source);
    PointerSource* Source() const { return source_.get(); }

    // This frame's primary pointer: pressed and released are true only in the frame they
    // happen; held is true while the pointer is down, including the frame of the press.
    bool Pressed() const { return pressed_; }
    bool Held() const { return held_; }
    bool Released() const { return released_; }
    bool IsDown() const { return down_; }
    Vec2 Position() const { return position_; }

    // Whether the platform reports every finger or only the first; the primary pointer is the
    // first finger either way.
    bool MultiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

    ScreenSize Screen() const { return screen_; }
    void SetScreen(ScreenSize size) { screen_ = size; }

private:
    std::unique_ptr<PointerSource> source_;
    std::vector<PointerEvent> events_;
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool down_ = false;
    Vec2 position_{0.0f};
    bool multiTouch_ = true;
    ScreenSize screen_;
};

}  // namespace engine
