// engine::ui::GraphicEffect: what a drop shadow and an outline share: copies of their object's
// graphic drawn behind it in the effect colour, each shifted by the effect distance (canvas
// units, x right and y up) times one of the effect's directions.
#pragma once

#include <span>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class GraphicEffect : public Component {
    VELKAR_REFLECTED(GraphicEffect);

public:
    Vec2 EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vec2 distance) { effectDistance_ = distance; }
    const Color& EffectColor() const { return effectColor_; }
    void SetEffectColor(const Color& color) { effectColor_ = color; }
    // One copy behind the graphic for each, at direction × effect distance.
    virtual std::span<const Vec2> Directions() const = 0;

protected:
    GraphicEffect(Vec2 distance, const Color& color) : effectDistance_(distance), effectColor_(color) {}

private:
    Vec2 effectDistance_;
    Color effectColor_;
};

}  // namespace engine::ui
