// AppCore::AppCoreEditorSettings: the input fields of the settings editor tools (adding
// scenes and prefs keys, taking screenshots), loaded like the application settings under the
// resource name "AppCoreEditorSettings". The running game never reads it.
#pragma once

#include <memory>
#include <string>

#include "appcore/foundation/screenshot_tool_settings.h"
#include "appcore/persistence/custom_prefs_key.h"
#include "engine/core/reflection.h"

namespace AppCore {

struct SceneManagementEditorSettings {
    VELKAR_REFLECTED(SceneManagementEditorSettings);

    std::string sceneToAdd;
};

struct CustomPrefsEditorSettings {
    VELKAR_REFLECTED(CustomPrefsEditorSettings);

    CustomPrefsKey newPrefsKey;
};

struct ScreenshotToolEditorSettings {
    VELKAR_REFLECTED(ScreenshotToolEditorSettings);

    // Set whenever the asset is loaded: the folder "Screenshots" beside the content folder.
    std::string screenshotsPath;
    ScreenshotResolution resolutionToAdd{10, 10};
    int take = 1;
};

class AppCoreEditorSettings {
    VELKAR_REFLECTED(AppCoreEditorSettings);

public:
    SceneManagementEditorSettings sceneManagement;
    CustomPrefsEditorSettings customPrefs;
    ScreenshotToolEditorSettings screenshotTool;

    static std::string ResourcesPath() { return "AppCoreEditorSettings"; }
    // Loads the asset (code defaults when absent) and sets screenshotsPath.
    static std::shared_ptr<AppCoreEditorSettings> Load();
};

}  // namespace AppCore
