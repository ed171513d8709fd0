#include "appcore/utilities/gizmos_extensions.h"

#include "engine/core/object.h"

namespace AppCore {

// No editor view exists in the running game: nothing is drawn and no drawing colour is
// changed, so there is nothing to restore.

void GizmosExtensions::DrawSolidSphere(const engine::Vec3& position, float size, const engine::Color& color) {
    (void)position;
    (void)size;
    (void)color;
}

void GizmosExtensions::DrawSolidCube(const engine::Vec3& position, const engine::Vec3& size,
                                     const engine::Color& color,
                                     const std::optional<engine::Quat>& rotation) {
    (void)position;
    (void)size;
    (void)color;
    (void)rotation;
}

void GizmosExtensions::DrawSolidSphere(const engine::Object& node, const engine::Color& color,
                                       const engine::Vec3& localOffset, float scaleFactor) {
    (void)node;
    (void)color;
    (void)localOffset;
    (void)scaleFactor;
}

void GizmosExtensions::DrawSolidCube(const engine::Object& node, const engine::Color& color,
                                     const engine::Vec3& localOffset, float scaleFactor) {
    (void)node;
    (void)color;
    (void)localOffset;
    (void)scaleFactor;
}

}  // namespace AppCore
