#include "engine/physics/physics_settings.h"

namespace engine {

VELKAR_REFLECT(engine::PhysicsSettings) {
    type.Field("gravity", &PhysicsSettings::gravity)
        .Field("layerNames", &PhysicsSettings::layerNames)
        .Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
}

}  // namespace engine
