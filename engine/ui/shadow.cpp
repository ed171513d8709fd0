/*
 * Gives the shadow a single copy, shifted by exactly the effect distance.
 */
#include "engine/ui/shadow.h"

VELKAR_REFLECT(engine::ui::Shadow) {}

namespace engine::ui {

std::span<const Vec2> Shadow::Directions() const {
    static const Vec2 kStraight[] = {{1, 1}};
    return kStraight;
}

}  // namespace engine::ui
