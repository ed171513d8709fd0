// engine::ui::Shadow: draws its object's graphic once more behind it, shifted by the effect
// distance in the effect colour.
#pragma once

#include "engine/ui/graphic_effect.h"

namespace engine::ui {

class Shadow final : public GraphicEffect {
    VELKAR_REFLECTED(Shadow);
    VELKAR_REFLECTED_BASE(GraphicEffect);

public:
    Shadow() : GraphicEffect({4.0f, -4.0f}, {0.0f, 0.0f, 0.0f, 0.5f}) {}
    std::span<const Vec2> Directions() const override;
};

}  // namespace engine::ui
