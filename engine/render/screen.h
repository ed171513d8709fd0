// engine::Screen: the size in pixels of what the game draws into: the window's drawable
// area, or for headless runs the "screen" setting ("1080x1920" by default, a phone held
// upright). Screen points are in pixels from the bottom-left corner, y up.
#pragma once

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static float Aspect();
    // Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);
    // "WIDTHxHEIGHT"; false (and no change) when the text is not that.
    static bool ParseSize(const char* text, int& width, int& height);

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
};

}  // namespace engine
