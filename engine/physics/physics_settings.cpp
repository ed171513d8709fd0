/*
 * Lists the settings fields for reflection, by which a record can fill them.
 */
#include "engine/physics/physics_settings.h"

namespace engine {

VELKAR_REFLECT(engine::PhysicsSettings) {
    type.Field<&PhysicsSettings::gravity>()
        .Field<&PhysicsSettings::layerNames>()
        .Field<&PhysicsSettings::ignoredLayerPairs>();
}

}  // namespace engine
