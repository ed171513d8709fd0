// The camera rig of the level scene: follows the player's progress and height exactly and a
// share of its sideways offset; at the finish flags the camera glides into the finish view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Camera;
}

namespace Velkar {

class CameraController : public engine::Component {
    VELKAR_REFLECTED(CameraController);

public:
    engine::Ref<engine::Object> target;
    // Share of the target's sideways position the rig takes.
    float followingForce = 0.3f;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Object> finishPoint;

    void ChangeToFinishPoint();

    void OnFrame() override;
};

}  // namespace Velkar
