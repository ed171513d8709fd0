// engine::ui::Canvas: the root of a UI tree. A screen canvas covers the screen (drawn over
// the world, or through the main camera at a distance); a world canvas lies in its object's
// plane and is measured in world units. Screen canvases scale with the screen so that the
// reference resolution fits: `match` 0 follows the width, 1 the height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine::ui {

enum class RenderMode { ScreenOverlay = 0, ScreenCamera = 1, World = 2 };

class Canvas final : public Component {
    VELKAR_REFLECTED(Canvas);

public:
    RenderMode renderMode = RenderMode::ScreenOverlay;
    int sortingOrder = 0;  // higher draws later (on top)
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float match = 0.0f;
    // A world canvas's size in world units and how many canvas units make one world unit.
    Vec2 worldSize{4.0f, 1.0f};
    float unitsPerWorldUnit = 100.0f;

    bool IsScreenSpace() const { return renderMode != RenderMode::World; }
    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactor(Vec2 screen) const;
    // The canvas's own rectangle in canvas units.
    Vec2 CanvasSize(Vec2 screen) const;

    void OnActivated() override;
    void OnDeactivated() override;
};

}  // namespace engine::ui
