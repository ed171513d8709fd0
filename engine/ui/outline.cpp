/*
 * Supplies the outline's ring of eight directions.
 */
#include "engine/ui/outline.h"

VELKAR_REFLECT(engine::ui::Outline) {}

namespace engine::ui {

std::span<const Vec2> Outline::Directions() const {
    // Static because the returned span only points at the array. A diagonal of 0.7, 0.7 has length
    // 0.99, close to the straight ones' 1.
    static const Vec2 kRing[] = {{1, 0},  {0.7f, 0.7f},   {0, 1},  {-0.7f, 0.7f},
                                 {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}};
    return kRing;
}

}  // namespace engine::ui
