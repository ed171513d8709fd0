// The primary pointer from the window's SDL events: mouse button 0 (the left button) and the
// first finger on a touch screen. The window hands every event to HandleEvent; the input
// module polls the queue at the start of the next frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/pointer_source.h"

union SDL_Event;

namespace engine {

class SdlPointerSource final : public PointerSource {
public:
    // The window's size in its own coordinates and in drawable pixels (they differ on
    // high-density screens); call on open and on every resize.
    void SetWindowMetrics(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // True when the event was a pointer event and has been queued.
    bool HandleEvent(const SDL_Event& event);

    void Poll(std::int64_t frame, std::vector<PointerEvent>& events) override;

private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float x, float y) const;

    std::vector<PointerEvent> queued_;
    int windowWidth_ = 1080;
    int windowHeight_ = 2340;
    int pixelWidth_ = 1080;
    int pixelHeight_ = 2340;
    std::optional<std::int64_t> finger_;  // the finger that is the primary pointer
};

}  // namespace engine
