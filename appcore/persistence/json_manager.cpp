/*
 * Claims the single service slot at creation, then looks the JSON client up once in the settings;
 * later calls use that stored reference and throw when it is empty.
 */
#include "appcore/persistence/json_manager.h"

#include "appcore/foundation/app_core_settings.h"
#include "appcore/foundation/service_instance.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::JsonManager) {}

namespace AppCore {

engine::Ref<JsonManager> JsonManager::_instance;

void JsonManager::OnCreate() {
    // A newcomer that loses the claim leaves before looking up a client.
    if (!ClaimServiceInstance(_instance, this, *this, Newcomer::DestroyAtOnce)) return;
    _jsonClient = AppCoreSettings::Instance().optionalManagers.FindJsonClient();
}

AppCore::JsonClient& JsonManager::Client() const {
    AppCore::JsonClient* client = _jsonClient.Get();
    if (!client)
        throw MissingObjectError(
            "JsonManager has no JSON client: the settings name none (optionalManagers.jsonClient)");
    return *client;
}

}  // namespace AppCore
