// Marks an object as harmful to the player; the player's contact rule does the rest.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Velkar {

class Obstacle : public engine::Component {
    VELKAR_REFLECTED(Obstacle);
};

}  // namespace Velkar
