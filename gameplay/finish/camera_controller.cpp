/*
 * OnFrame places the object that carries this component, while ChangeToFinishPoint hands the
 * camera's object to a new parent and tweens it there. Without a target, or without both camera
 * and finish point, the respective step does nothing.
 */
#include "gameplay/finish/camera_controller.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::CameraController) {
    type.Field<&CameraController::target>()
        .Field<&CameraController::followingForce>()
        .Field<&CameraController::camera>()
        .Field<&CameraController::finishPoint>()
        .Operation("ChangeToFinishPoint", &CameraController::ChangeToFinishPoint);
}

void CameraController::OnFrame() {
    const engine::Object* followed = target.Get();
    if (!followed) return;
    const engine::Vec3 at = followed->Position();
    // With a force of 0.3, a target at x = 2 puts the rig at x = 0.6.
    GetObject().SetLocalPosition({at.x * followingForce, at.y, at.z});
}

void CameraController::ChangeToFinishPoint() {
    engine::Camera* eye = camera.Get();
    engine::Object* view = finishPoint.Get();
    if (!eye || !view) return;
    engine::Object& cameraObject = eye->GetObject();
    cameraObject.SetParent(view, true);
    engine::tween::LocalMove(cameraObject, engine::Vec3(0.0f), 1.0f);
    engine::tween::LocalRotate(cameraObject, engine::Vec3(0.0f), 1.0f);
}

}  // namespace Velkar
