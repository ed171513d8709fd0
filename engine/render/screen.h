// engine::Screen: the size in pixels of what the game draws into: the window's drawable
// area, or for headless runs 1080x2340 (a phone held upright). Screen points are in pixels
// from the bottom-left corner, y up.
#pragma once

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // The window calls this when it opens and whenever it is resized; sizes below one pixel
    // are ignored.
    static void SetSize(int width, int height);
};

}  // namespace engine
