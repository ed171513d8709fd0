// engine::ui::Outline: rims its object's graphic in the effect colour by drawing it eight
// more times behind it, shifted by the effect distance in each direction, so a label reads
// over a bright sky and a dark road alike.
#pragma once

#include "engine/ui/graphic_effect.h"

namespace engine::ui {

class Outline final : public GraphicEffect {
    VELKAR_REFLECTED(Outline);
    VELKAR_REFLECTED_BASE(GraphicEffect);

public:
    Outline() : GraphicEffect({2.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.8f}) {}
    std::span<const Vec2> Directions() const override;
};

}  // namespace engine::ui
