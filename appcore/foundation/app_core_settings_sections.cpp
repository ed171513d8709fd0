/*
 * Registers the fields of each settings section with reflection and looks up the JSON client in
 * its template. The lookup is defined here, where JsonClient is a complete type, since the header
 * only forward-declares it.
 */
#include "appcore/foundation/app_core_settings_sections.h"

#include "appcore/persistence/json_client.h"

VELKAR_REFLECT(AppCore::InitializationSettings) {
    type.Field<&AppCore::InitializationSettings::serviceInitializers>();
}

VELKAR_REFLECT(AppCore::SceneManagementSettings) {
    using S = AppCore::SceneManagementSettings;
    type.Field<&S::firstSceneConditionEnabled>()
        .Field<&S::firstSceneLoadCondition>()
        .Field<&S::firstSceneToLoad>()
        .Field<&S::sceneEnums>()
        .Field<&S::sceneNames>();
}

VELKAR_REFLECT(AppCore::OptionManagersSettings) {
    using S = AppCore::OptionManagersSettings;
    type.Field<&S::jsonClient>()
        .Field<&S::networkManagerEnabled>()
        .Field<&S::inputManagerEnabled>()
        .Field<&S::frameHelpersEnabled>()
        .Field<&S::tapticEnabled>()
        .Field<&S::tapticClient>();
}

namespace AppCore {

AppCore::JsonClient* OptionManagersSettings::FindJsonClient() const {
    // Null when jsonClient is unset or its root carries no JsonClient, so callers must check the
    // result.
    return TemplateComponent<AppCore::JsonClient>(jsonClient);
}

}  // namespace AppCore
