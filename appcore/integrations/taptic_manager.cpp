/*
 * Takes its haptics client from the settings once, at creation, then checks both switches anew on
 * each request before passing it on. The player's switch lives in the data container and is not
 * copied here, so a change made there directly takes effect at the next Call, though
 * OnTapticEnabled is raised only by SetEnabled.
 */
#include "appcore/integrations/taptic_manager.h"

#include "appcore/foundation/service_instance.h"

#include "appcore/foundation/app_core_settings.h"
#include "appcore/persistence/data_manager.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::TapticManager) {
    type.Field<&TapticManager::_tapticClient>();
}

namespace AppCore {

namespace {
engine::Ref<TapticManager> g_tapticManager;
}  // namespace

TapticManager* TapticManager::Instance() {
    return g_tapticManager.Get();
}

void TapticManager::OnCreate() {
    if (!ClaimServiceInstance(g_tapticManager, this, *this, Newcomer::DeactivateThenDestroy)) return;
    TapticClient* client =
        TemplateComponent<TapticClient>(AppCoreSettings::Instance().optionalManagers.tapticClient);
    // With no client the Ref stays empty, and Call then does nothing.
    _tapticClient = client ? engine::Ref<TapticClient>(client) : engine::Ref<TapticClient>();
}

bool TapticManager::Enabled() const {
    DataContainer* container = DataManager::LiveDataContainer();
    // Without the persistence service nothing is stored, which reads as on.
    return container ? container->TapticEnabled() : true;
}

void TapticManager::SetEnabled(bool value) {
    if (DataContainer* container = DataManager::LiveDataContainer()) {
        container->SetTapticEnabled(value);
    } else {
        engine::log::Warning("TapticManager: there is no data manager; the haptics switch is not stored");
    }
    // Raised after the write, so a listener that calls Enabled reads the store after the change.
    OnTapticEnabled.Raise(value);
}

void TapticManager::Call(TapticType tapticType) {
    if (!Enabled()) return;
    if (!AppCoreSettings::Instance().optionalManagers.tapticEnabled) return;
    if (TapticClient* client = _tapticClient.Get()) client->Call(tapticType);
}

}  // namespace AppCore
