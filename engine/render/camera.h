// engine::Camera: the eye the game is seen through, at its object's world pose, looking
// along the object's forward (+Z) with its up (+Y). The main camera is the first active one
// in the loaded scenes.
//
// Screen points are pixels from the bottom-left of the screen (engine::Screen) with the
// distance in front of the camera, in metres, as z. Viewport points are the same with x and
// y from 0 to 1.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 At(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
    VELKAR_REFLECTED(Camera);

public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // What the sky fades between, bottom of the view to its top.
    Color skyHorizonColor{0.74f, 0.90f, 1.0f, 1.0f};
    Color skyTopColor{0.33f, 0.66f, 0.98f, 1.0f};

    static Camera* Main();

    // Width over height of what it draws into (the screen).
    float Aspect() const;
    Mat4 ViewMatrix() const;
    // Clip space as OpenGL takes it (depth -1 at the near plane, 1 at the far one).
    Mat4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;
};

}  // namespace engine
