// Chooses a numbered level scene ("Level_3") from a level number, for games that ship one
// scene per level.
#pragma once

#include <string>

#include "appcore/foundation/base_scene_load_condition.h"

namespace DaradEzivoduvora {

class FirstSceneLoadExampleCondition final : public AppCore::BaseSceneLoadCondition {
    VELKAR_REFLECTED(FirstSceneLoadExampleCondition);
    VELKAR_REFLECTED_BASE(AppCore::BaseSceneLoadCondition);

public:
    int currentLevelInLevelManager = 0;  // level number to start from
    std::string sceneNameStartsWith = "Level_";
    int offset = 0;             // added to the scene number
    int totalLevelsCount = 10;  // number of level scenes

    // sceneNameStartsWith + ((currentLevelInLevelManager % totalLevelsCount) + offset), the
    // remainder keeping the level's sign; std::invalid_argument when that is no SceneName or
    // totalLevelsCount is 0.
    AppCore::SceneName GetSceneName() override;
};

}  // namespace DaradEzivoduvora
