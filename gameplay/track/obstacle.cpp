/*
 * Gives Obstacle an empty reflection body, as the class has no fields.
 */
#include "gameplay/track/obstacle.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::Obstacle) {}

}  // namespace Velkar
