#include "appcore/foundation/screenshot_tool_settings.h"

VELKAR_REFLECT(AppCore::ScreenshotResolution) {
    type.Field("width", &AppCore::ScreenshotResolution::width)
        .Field("height", &AppCore::ScreenshotResolution::height);
}

VELKAR_REFLECT(AppCore::ScreenshotToolSettings) {
    type.Field("desiredResolutions", &AppCore::ScreenshotToolSettings::desiredResolutions);
}
