// AppCore::ScreenshotToolSettings: the resolutions an editor screenshot tool captures. The
// running game never reads it.
#pragma once

#include <vector>

#include "engine/core/reflection.h"

namespace AppCore {

// A screen size in pixels.
struct ScreenshotResolution {
    VELKAR_REFLECTED(ScreenshotResolution);

    int width = 0;
    int height = 0;

    bool operator==(const ScreenshotResolution&) const = default;
};

struct ScreenshotToolSettings {
    VELKAR_REFLECTED(ScreenshotToolSettings);

    std::vector<ScreenshotResolution> desiredResolutions{
        {1284, 2778}, {1242, 2208}, {2048, 2732}, {1080, 1920}};
};

}  // namespace AppCore
