/*
 * Feeds hand-made SDL events to the pointer source and checks the pointer events that come out.
 * HandleEvent says whether an event was taken and queues the result, and Poll later hands over the
 * queue and empties it. Mouse and touch positions both end up in pixels counted from the bottom
 * left, so the window metrics are set before any event.
 */
#include "engine/input/sdl_pointer_source.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The default for which stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks an event that SDL
// made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not in window units like the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST(SdlPointerSource, TheLeftMouseButtonIsThePointerInPixelsFromTheBottomLeft) {
    SdlPointerSource source;
    source.SetWindowMetrics(540, 1170, 1080, 2340);  // a high-density window: 2 pixels per unit
    EXPECT_TRUE(source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 170)));
    EXPECT_FALSE(source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 170)));
    // SDL's mouse copy of a touch would count the touch twice.
    EXPECT_FALSE(
        source.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)));
    EXPECT_TRUE(source.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 170)));

    std::vector<PointerEvent> events;
    source.Poll(1, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].action, PointerEvent::Action::Press);
    // At 2 pixels per unit, x is 100 * 2 = 200. SDL counts y from the top, so 170 * 2 = 340 is
    // taken from the height of 2340, giving 2000.
    EXPECT_EQ(events[0].position, Vec2(200, 2340 - 340));
    EXPECT_EQ(events[1].action, PointerEvent::Action::Release);
    events.clear();
    source.Poll(2, events);
    EXPECT_TRUE(events.empty());
}

TEST(SdlPointerSource, OnlyTheFirstFingerIsThePointerUntilItLifts) {
    SdlPointerSource source;
    source.SetWindowMetrics(1000, 2000, 1000, 2000);
    EXPECT_TRUE(source.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f)));
    EXPECT_FALSE(source.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)));
    EXPECT_FALSE(source.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f)));
    EXPECT_TRUE(source.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f)));
    EXPECT_FALSE(source.HandleEvent(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f)));
    EXPECT_TRUE(source.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f)));
    // Finger 8 was ignored while 7 was down; now that 7 has lifted, a new touch by 8 becomes the
    // pointer.
    EXPECT_TRUE(source.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));

    std::vector<PointerEvent> events;
    source.Poll(1, events);
    ASSERT_EQ(events.size(), 4u);
    // 0.25 of the width of 1000 is 250, and 0.25 of the height of 2000, measured from the top,
    // leaves 1500.
    EXPECT_EQ(events[0].position, Vec2(250, 1500));
    EXPECT_EQ(events[1].position, Vec2(500, 1500));
    EXPECT_EQ(events[2].action, PointerEvent::Action::Release);
    EXPECT_EQ(events[3].action, PointerEvent::Action::Press);
}

}  // namespace
}  // namespace engine
