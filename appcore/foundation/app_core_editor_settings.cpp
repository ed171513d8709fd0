/*
 * Registers the editor tools' records with reflection and loads the combined one. The three
 * section records are registered separately, and the outer record lists them as its fields.
 * Loading overwrites the screenshots path whatever the asset held, because it is worked out from
 * the current engine's content folder.
 */
#include "appcore/foundation/app_core_editor_settings.h"

#include <filesystem>

#include "appcore/foundation/editor_extensions.h"
#include "engine/core/engine.h"

VELKAR_REFLECT(AppCore::SceneManagementEditorSettings) {
    type.Field<&AppCore::SceneManagementEditorSettings::sceneToAdd>();
}

VELKAR_REFLECT(AppCore::CustomPrefsEditorSettings) {
    type.Field<&AppCore::CustomPrefsEditorSettings::newPrefsKey>();
}

VELKAR_REFLECT(AppCore::ScreenshotToolEditorSettings) {
    using S = AppCore::ScreenshotToolEditorSettings;
    type.Field<&S::screenshotsPath>().Field<&S::resolutionToAdd>().Field<&S::take>();
}

VELKAR_REFLECT(AppCore::AppCoreEditorSettings) {
    using S = AppCore::AppCoreEditorSettings;
    type.Field<&S::sceneManagement>().Field<&S::customPrefs>().Field<&S::screenshotTool>();
}

namespace AppCore {

std::shared_ptr<AppCoreEditorSettings> AppCoreEditorSettings::Load() {
    auto settings = EditorExtensions::LoadOrCreateAsset<AppCoreEditorSettings>(
        "Assets/AppCore/Editor/AppCoreEditorSettings.asset", ResourcesPath());
    std::filesystem::path content =
        std::filesystem::absolute(engine::Engine::Current().Options().contentDir).lexically_normal();
    // For "/game/content/" the last path element is empty, and parent_path() only strips the
    // separator, giving "/game/content". The parent taken on the next line is then "/game", and
    // the result "/game/Screenshots"; without this step the folder would end up inside the content
    // folder.
    if (content.filename().empty()) content = content.parent_path();  // a trailing separator
    settings->screenshotTool.screenshotsPath = (content.parent_path() / "Screenshots").string();
    return settings;
}

}  // namespace AppCore
