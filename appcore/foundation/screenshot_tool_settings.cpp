/*
 * Registers the list of resolutions, and each entry's width and height, with the engine's
 * reflection.
 */
#include "appcore/foundation/screenshot_tool_settings.h"

VELKAR_REFLECT(AppCore::ScreenshotResolution) {
    type.Field<&AppCore::ScreenshotResolution::width>().Field<&AppCore::ScreenshotResolution::height>();
}

VELKAR_REFLECT(AppCore::ScreenshotToolSettings) {
    type.Field<&AppCore::ScreenshotToolSettings::desiredResolutions>();
}
