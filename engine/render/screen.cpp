/*
 * Keeps the drawable size in file-wide variables; SetSize replaces both numbers or, if either is
 * below one, neither.
 */
#include "engine/render/screen.h"

namespace engine {
namespace {
int g_width = 1080;
int g_height = 2340;
}  // namespace

int Screen::Width() {
    return g_width;
}

int Screen::Height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    g_width = width;
    g_height = height;
}

}  // namespace engine
