#include "engine/render/screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::Width() {
    return g_width;
}

int Screen::Height() {
    return g_height;
}

float Screen::Aspect() {
    return static_cast<float>(g_width) / static_cast<float>(g_height);
}

void Screen::SetSize(int width, int height) {
    g_width = width < 1 ? 1 : width;
    g_height = height < 1 ? 1 : height;
}

bool Screen::ParseSize(const char* text, int& width, int& height) {
    if (!text) return false;
    const std::string value(text);
    const auto x = value.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= value.size()) return false;
    char* end = nullptr;
    long w = std::strtol(value.c_str(), &end, 10);
    if (end != value.c_str() + x) return false;
    long h = std::strtol(value.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace engine
