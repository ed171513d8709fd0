/*
 * Turns a level number into a scene name by wrapping it over the count of level scenes, adding the
 * offset and appending the result to the prefix.
 */
#include "appcore/foundation/first_scene_load_example_condition.h"

#include <fmt/format.h>

#include <stdexcept>

VELKAR_REFLECT(DaradEzivoduvora::FirstSceneLoadExampleCondition) {
    type.Field<&FirstSceneLoadExampleCondition::currentLevelInLevelManager>()
        .Field<&FirstSceneLoadExampleCondition::sceneNameStartsWith>()
        .Field<&FirstSceneLoadExampleCondition::offset>()
        .Field<&FirstSceneLoadExampleCondition::totalLevelsCount>();
}

namespace DaradEzivoduvora {

AppCore::SceneName FirstSceneLoadExampleCondition::GetSceneName() {
    // An integer remainder by zero is undefined in C++, so this check must come before the
    // calculation.
    if (totalLevelsCount == 0) {
        throw std::invalid_argument(
            fmt::format("{}: totalLevelsCount is 0, so no level scene can be chosen", GetObject().Path()));
    }
    // C++'s remainder keeps the dividend's sign, as the level numbering expects.
    const long long number = static_cast<long long>(currentLevelInLevelManager) % totalLevelsCount + offset;
    // With the defaults, level 13 gives 13 % 10 + 0 = 3 and so "Level_3", while level 10 wraps to
    // "Level_0"; an offset of 1 would make that "Level_1".
    return AppCore::ParseSceneName(fmt::format("{0}{1}", sceneNameStartsWith, number));
}

}  // namespace DaradEzivoduvora
