/*
 * Walks a layout template from its root Level along the chain of roads and throws at the first
 * fault it finds, so a single error is reported at a time. Nothing is instantiated here; the level
 * manager calls it just before building the layout.
 */
#include "gameplay/level/layout_check.h"

#include <string>

#include "engine/core/content_error.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "gameplay/level/level.h"
#include "gameplay/path/player_path_follower.h"

namespace Velkar {

void CheckLayout(const engine::Template& layout) {
    const engine::Object& root = layout.Root();
    const std::string file = layout.Path();
    const Velkar::Level* level = root.GetComponent<Velkar::Level>();
    if (!level) throw engine::ContentError(file, root.Name(), "", "the layout's root carries no Level");
    const PlayerPathFollower* first = level->StartPlayerPathFollower();
    if (!first) {
        throw engine::ContentError(file, root.Name(), "Level.startPlayerPathFollower",
                                   "the layout has no first road");
    }
    int roads = 0;
    for (const PlayerPathFollower* road = first; road; road = road->NextConnectedPathFollower()) {
        if (!road->HasRoad()) {
            throw engine::ContentError(file, road->GetObject().Path(), "PlayerPathFollower.target",
                                       "the road has no spline shape");
        }
        // No visited roads are remembered: a chain that leads back to itself is caught by its
        // count. 1000 roads pass and the 1001st throws, so this is also the limit for a chain that
        // does end.
        if (++roads > 1000) {
            throw engine::ContentError(file, road->GetObject().Path(),
                                       "PlayerPathFollower.nextConnectedPathFollower",
                                       "the chain of roads loops back on itself");
        }
    }
    if (!level->FinalPoint()) {
        throw engine::ContentError(file, root.Name(), "Level.finalPoint", "the layout has no final point");
    }
}

}  // namespace Velkar
