#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/screen.h"

namespace engine {

VELKAR_REFLECT(engine::Camera) {
    type.Field<&Camera::fieldOfView>()
        .Field<&Camera::nearClipPlane>()
        .Field<&Camera::farClipPlane>()
        .Field<&Camera::skyHorizonColor>()
        .Field<&Camera::skyTopColor>();
}

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    return FindFirstActive<Camera>();
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, Screen::Height()));
}

Mat4 Camera::ViewMatrix() const {
    const Object& object = GetObject();
    // Scale on the camera's object does not stretch the view.
    return glm::inverse(ComposeTrs(object.Position(), object.Rotation(), Vec3(1.0f)));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // View space is left-handed like the world (x right, y up, z forward), and so are
    // OpenGL's normalized device coordinates: the left-handed projection needs no flip.
    const float nearPlane = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    const float farPlane = farClipPlane > nearPlane + 1e-4f ? farClipPlane : nearPlane + 1e-4f;
    const float fov = glm::clamp(fieldOfView, 0.1f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 1e-6f ? aspect : 1.0f, nearPlane, farPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix() * view;
    // A point behind the camera still reports its distance as a negative z; x and y then
    // mirror, as a pinhole would.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    // Back through the frustum: at distance z the view spans 2·z·tan(fov/2) vertically.
    const float halfHeight = std::tan(glm::radians(glm::clamp(fieldOfView, 0.1f, 179.0f)) * 0.5f);
    const float z = viewport.z;
    const Vec3 view((viewport.x * 2.0f - 1.0f) * halfHeight * Aspect() * z,
                    (viewport.y * 2.0f - 1.0f) * halfHeight * z, z);
    return GetObject().Position() + GetObject().Rotation() * view;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(Screen::Width()),
            viewport.y * static_cast<float>(Screen::Height()), viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(Vec3(screen.x / static_cast<float>(Screen::Width()),
                                     screen.y / static_cast<float>(Screen::Height()), screen.z));
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 nearPoint = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
    const Vec3 farPoint = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1.0f));
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
