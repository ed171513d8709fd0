// engine::ui::Shadow: draws its object's graphic once more behind it, shifted by the effect
// distance (canvas units, x right and y up) in the effect colour.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class Shadow final : public Component {
    VELKAR_REFLECTED(Shadow);

public:
    Vec2 EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vec2 distance) { effectDistance_ = distance; }
    const Color& EffectColor() const { return effectColor_; }
    void SetEffectColor(const Color& color) { effectColor_ = color; }

private:
    Vec2 effectDistance_{4.0f, -4.0f};
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
};

}  // namespace engine::ui
