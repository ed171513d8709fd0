/*
 * Registers the level's two scene references for reflection and hands out the first road's
 * follower, null when unset.
 */
#include "gameplay/level/level.h"

#include "gameplay/path/player_path_follower.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::Level) {
    type.Field<&Level::startPlayerPathFollower>().Field<&Level::finalPoint>();
}

PlayerPathFollower* Level::StartPlayerPathFollower() const {
    return startPlayerPathFollower.Get();
}

}  // namespace Velkar
