#include "appcore/foundation/app_core_settings_sections.h"

#include "appcore/persistence/json_client.h"

VELKAR_REFLECT(AppCore::InitializationSettings) {
    type.Field("serviceInitializers", &AppCore::InitializationSettings::serviceInitializers);
}

VELKAR_REFLECT(AppCore::SceneManagementSettings) {
    using S = AppCore::SceneManagementSettings;
    type.Field("firstSceneConditionEnabled", &S::firstSceneConditionEnabled)
        .Field("firstSceneLoadCondition", &S::firstSceneLoadCondition)
        .Field("firstSceneToLoad", &S::firstSceneToLoad)
        .Field("sceneEnums", &S::sceneEnums)
        .Field("sceneNames", &S::sceneNames);
}

VELKAR_REFLECT(AppCore::OptionManagersSettings) {
    using S = AppCore::OptionManagersSettings;
    type.Field("jsonClient", &S::jsonClient)
        .Field("networkManagerEnabled", &S::networkManagerEnabled)
        .Field("inputManagerEnabled", &S::inputManagerEnabled)
        .Field("frameHelpersEnabled", &S::frameHelpersEnabled)
        .Field("tapticEnabled", &S::tapticEnabled)
        .Field("tapticClient", &S::tapticClient);
}

namespace AppCore {

AppCore::JsonClient* OptionManagersSettings::FindJsonClient() const {
    return TemplateComponent<AppCore::JsonClient>(jsonClient);
}

}  // namespace AppCore
