// The physics settings of the game: gravity and which collision layers ignore each other.
// Read once per engine from the resource "PhysicsSettings" (content/resources/
// PhysicsSettings.json) when it exists; every field is optional:
//   {"gravity": [0, -9.81, 0],
//    "layerNames": ["Default", "Road", "Player", "Ragdoll"],
//    "ignoredLayerPairs": [["Ragdoll", "Ragdoll"], ["Ragdoll", "Default"]]}
// A layer is a number from 0 to 31 (a collider's `layer`); the pairs name layers by their
// name in `layerNames` or by number ("3").
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

struct PhysicsSettings {
    VELKAR_REFLECTED(PhysicsSettings);

    Vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
    std::vector<std::string> layerNames;
    std::vector<std::vector<std::string>> ignoredLayerPairs;
};

}  // namespace engine
