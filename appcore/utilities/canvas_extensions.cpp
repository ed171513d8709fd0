#include "appcore/utilities/canvas_extensions.h"

#include <stdexcept>
#include <string>

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace AppCore {

engine::Vec3 CanvasExtensions::GetRectPositionFromWorldPosition(const engine::Vec3& worldPosition,
                                                                const engine::ui::Rect& rect) {
    const engine::Object& element = rect.GetObject();
    const engine::Object* parent = element.Parent();
    if (!parent || !parent->GetComponent<engine::ui::Rect>()) {
        throw std::invalid_argument("CanvasExtensions: the parent of '" + element.Path() +
                                    "' is not a UI rectangle");
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        throw std::logic_error("CanvasExtensions: there is no main camera to project '" + element.Path() +
                               "'");
    // Every screen canvas, overlay or through the camera, is laid out in the main camera's
    // screen pixels: the projected point is where it meets the parent's plane. World canvases
    // get the same screen point.
    return camera->WorldToScreenPoint(worldPosition);
}

}  // namespace AppCore
