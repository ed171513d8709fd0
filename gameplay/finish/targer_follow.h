// Keeps an object at a fixed offset from a target on the chosen world axes (a camera mount,
// a shadow blob, a label riding a character's height).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Velkar {

class TargerFollow : public engine::Component {
    VELKAR_REFLECTED(TargerFollow);

public:
    engine::Ref<engine::Object> target;
    bool followX = true;
    bool followY = true;
    bool followZ = true;
    // Own world position minus the target's, taken when the component is created.
    engine::Vec3 offset{0.0f};

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace Velkar
