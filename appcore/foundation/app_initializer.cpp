/*
 * Starts the analytics manager on a new object and then answers load checks from its state; before
 * StartLoad the reference is empty, so IsLoaded is false.
 */
#include "appcore/foundation/app_initializer.h"

#include "engine/core/object.h"

VELKAR_REFLECT(Pyxo::AppInitializer) {
    type.Field<&AppInitializer::_amInstance>();
}

namespace Pyxo {

void AppInitializer::StartLoad(engine::Component&) {
    _amInstance = &engine::Object::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
}

bool AppInitializer::IsLoaded() const {
    return _amInstance && _amInstance->IsInitialized();
}

}  // namespace Pyxo
