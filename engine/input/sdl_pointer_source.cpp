/*
 * Translates SDL mouse and touch events into pointer events in bottom-left pixel coordinates.
 * HandleEvent filters each event, converts it with the window metrics of that moment and queues
 * it, and Poll empties the queue into the caller's list. A resize therefore affects only events
 * handled after it.
 */
#include "engine/input/sdl_pointer_source.h"

#include <SDL2/SDL.h>

namespace engine {

void SdlPointerSource::SetWindowMetrics(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // The window sizes are divisors in FromWindow, so a zero must never be stored; a bad value
    // leaves all four as they were.
    if (windowWidth <= 0 || windowHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

// With a 540x1170 window over 1080x2340 pixels both scales are 2, so (100, 200) becomes (200, 2340
// - 400) = (200, 1940).
Vec2 SdlPointerSource::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    // SDL counts y down from the top; the game counts it up from the bottom.
    return {x * sx, static_cast<float>(pixelHeight_) - y * sy};
}

// SDL gives finger positions as fractions of the window, so the window size plays no part: (0.5,
// 0.25) on 1080x2340 pixels becomes (540, 1755).
Vec2 SdlPointerSource::FromTouch(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

bool SdlPointerSource::HandleEvent(const SDL_Event& event) {
    using Action = PointerEvent::Action;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            queued_.push_back(
                {down ? Action::Press : Action::Release,
                 FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
            return true;
        }
        // Moves are queued whether or not a button is down, so the position also follows a
        // hovering mouse.
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            queued_.push_back({Action::Move, FromWindow(static_cast<float>(event.motion.x),
                                                        static_cast<float>(event.motion.y))});
            return true;
        case SDL_FINGERDOWN:
            // Only the first finger is the primary pointer; later fingers are ignored until
            // it lifts, with or without multi-touch.
            if (finger_) return false;
            finger_ = static_cast<std::int64_t>(event.tfinger.fingerId);
            queued_.push_back({Action::Press, FromTouch(event.tfinger.x, event.tfinger.y)});
            return true;
        case SDL_FINGERMOTION:
            if (!finger_ || *finger_ != static_cast<std::int64_t>(event.tfinger.fingerId)) return false;
            queued_.push_back({Action::Move, FromTouch(event.tfinger.x, event.tfinger.y)});
            return true;
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != static_cast<std::int64_t>(event.tfinger.fingerId)) return false;
            // Frees the role for the next finger that goes down. One already resting on the screen
            // does not take over, since its motion events do not match.
            finger_.reset();
            queued_.push_back({Action::Release, FromTouch(event.tfinger.x, event.tfinger.y)});
            return true;
        default:
            return false;
    }
}

// The frame number is not needed: whatever was queued since the last poll goes out in arrival
// order.
void SdlPointerSource::Poll(std::int64_t, std::vector<PointerEvent>& events) {
    events.insert(events.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

}  // namespace engine
