/*
 * Turns a pointer source's events into per-frame state: position, pressed, released and held. The
 * constructor reads an optional screen size and an optional scripted timeline from the engine's
 * settings, and SetSource can replace the source later. Each PollInput clears the previous frame's
 * edges and events, then applies the new events in order, while down_ carries over between polls.
 */
#include "engine/input/input_module.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/input/scripted_pointer_source.h"

namespace engine {

namespace {
const bool kRegistered = RegisterModule(100, [](Engine& engine) -> std::unique_ptr<EngineModule> {
    return std::make_unique<InputModule>(engine);
});

std::optional<int> PositiveInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one positive number: "12px" stops early, an empty text or a value too
    // large for int reports an error, and "0" or "-5" fails the last test.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}
}  // namespace

InputModule::InputModule(Engine& engine) {
    const EngineOptions& options = engine.Options();
    std::string screen = options.Setting("screen");
    if (!screen.empty()) {
        std::optional<ScreenSize> size = ParseScreenSize(screen);
        if (!size) {
            // A size that is given but unreadable stops construction instead of falling back to
            // the default.
            throw std::invalid_argument("screen size \"" + screen +
                                        "\": expected WIDTHxHEIGHT in pixels, such as 1080x2340");
        }
        screen_ = *size;
    }
    std::string timeline = options.Setting("input");
    if (!timeline.empty()) source_ = ScriptedPointerSource::FromFile(timeline);
}

InputModule* InputModule::Find() {
    return Engine::CurrentModule<InputModule>();
}

std::optional<ScreenSize> InputModule::ParseScreenSize(const std::string& text) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    std::optional<int> width = PositiveInt(std::string_view(text).substr(0, x));
    // Splitting happens at the first 'x', so "1080x2340" gives 1080 and 2340, while "1080x2340x2"
    // leaves "2340x2", which PositiveInt refuses.
    std::optional<int> height = PositiveInt(std::string_view(text).substr(x + 1));
    if (!width || !height) return std::nullopt;
    return ScreenSize{*width, *height};
}

void InputModule::SetSource(std::unique_ptr<PointerSource> source) {
    source_ = std::move(source);
}

void InputModule::PollInput() {
    pressed_ = false;
    released_ = false;
    events_.clear();
    // Polled before the clock advances: the frame about to run is one past the count.
    if (source_ && Engine::HasCurrent())
        source_->Poll(Engine::Current().GetClock().FrameCount() + 1, events_);
    for (const PointerEvent& event : events_) {
        position_ = event.position;
        // A press while down or a release while up only moves the pointer.
        if (event.action == PointerEvent::Action::Press && !down_) {
            down_ = true;
            pressed_ = true;
        } else if (event.action == PointerEvent::Action::Release && down_) {
            down_ = false;
            released_ = true;
        }
    }
    // A tap that goes down and up within one poll ends with down_ false but pressed_ and released_
    // both true. Including pressed_ makes it count as held for that one frame, so a quick tap is
    // not missed by code that reads only the held state.
    held_ = down_ || pressed_;
}

}  // namespace engine
