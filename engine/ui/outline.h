// engine::ui::Outline: rims its object's graphic in the effect colour by drawing it eight
// more times behind it, shifted by the effect distance (canvas units) in each direction, so a
// label reads over a bright sky and a dark road alike.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class Outline final : public Component {
    VELKAR_REFLECTED(Outline);

public:
    Vec2 EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vec2 distance) { effectDistance_ = distance; }
    const Color& EffectColor() const { return effectColor_; }
    void SetEffectColor(const Color& color) { effectColor_ = color; }

private:
    Vec2 effectDistance_{2.0f, 2.0f};
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.8f};
};

}  // namespace engine::ui
