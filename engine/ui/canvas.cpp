/*
 * Works out a canvas's scale and size from the screen, and adds the canvas to the UI module on
 * activation and removes it on deactivation.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/ui/ui_module.h"

namespace engine::ui {

float Canvas::ScaleFactor(Vec2 screen) const {
    if (!IsScreenSpace()) return 1.0f;
    // A side of zero or less has no usable ratio or logarithm.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blend the width and height ratios logarithmically, so that 0.5 is a fair middle.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    // With ratios 2 and 0.5 and match 0.5 the logs are 1 and -1, the blend is 0 and the factor 1;
    // a plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::CanvasSize(Vec2 screen) const {
    if (!IsScreenSpace()) return worldSize * unitsPerWorldUnit;
    // With match 0, a 540x1200 screen and a 1080x1920 reference, the factor is 0.5 and the canvas
    // 1080x2400.
    return screen / ScaleFactor(screen);
}

void Canvas::OnActivated() {
    if (UiModule* ui = UiModule::Find()) ui->AddCanvas(*this);
}

void Canvas::OnDeactivated() {
    if (UiModule* ui = UiModule::Find()) ui->RemoveCanvas(*this);
}

}  // namespace engine::ui

VELKAR_ENUM(engine::ui::RenderMode, {{"ScreenOverlay", engine::ui::RenderMode::ScreenOverlay},
                                     {"ScreenCamera", engine::ui::RenderMode::ScreenCamera},
                                     {"World", engine::ui::RenderMode::World}});

VELKAR_REFLECT(engine::ui::Canvas) {
    type.Field<&Canvas::renderMode>()
        .Field<&Canvas::sortingOrder>()
        .Field<&Canvas::referenceResolution>()
        .Field<&Canvas::match>()
        .Field<&Canvas::worldSize>()
        .Field<&Canvas::unitsPerWorldUnit>();
}
