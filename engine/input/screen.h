// The screen (or window) size in pixels: the headless default 1080x2340, the "screen" setting,
// or what the window reports.
#pragma once

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // The window calls this when it opens and whenever it is resized.
    static void SetSize(int width, int height);
};

}  // namespace engine
