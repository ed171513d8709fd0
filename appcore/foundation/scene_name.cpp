/*
 * Ties each scene to its text name and turns text back into a member.
 */
#include "appcore/foundation/scene_name.h"

#include <stdexcept>

#include "engine/core/reflection.h"

VELKAR_ENUM(AppCore::SceneName,
            {{"InitScene", AppCore::SceneName::InitScene}, {"Level", AppCore::SceneName::Level}});

namespace AppCore {

SceneName ParseSceneName(const std::string& name) {
    if (auto value = engine::EnumFromName<SceneName>(name)) return *value;
    // The message lists the scenes by hand, so a new member must be added here too.
    throw std::invalid_argument("\"" + name + "\" is not a SceneName (the scenes are InitScene and Level)");
}

}  // namespace AppCore
