// AppCore::CanvasExtensions: where a world point lies for a UI element, so that interface
// pieces can follow things in the 3D scene.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace AppCore {

class CanvasExtensions {
public:
    CanvasExtensions() = delete;

    // The world point as the main camera sees it, for the element's parent rectangle: screen
    // pixels from the bottom-left (x, y) with the distance in front of the camera (z). Screen
    // canvases, overlay or through the camera, are laid out in those pixels, so that is also
    // where the point meets the parent's plane. Throws std::invalid_argument when the
    // element's parent is not a UI rectangle, and std::logic_error when there is no main
    // camera.
    static engine::Vec3 GetRectPositionFromWorldPosition(const engine::Vec3& worldPosition,
                                                         const engine::ui::Rect& rect);
};

}  // namespace AppCore
