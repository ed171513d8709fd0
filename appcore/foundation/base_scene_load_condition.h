// A component that names the first scene at start-up, when the settings ask for a condition
// instead of a fixed scene.
#pragma once

#include "appcore/foundation/scene_name.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace AppCore {

class BaseSceneLoadCondition : public engine::Component {
    VELKAR_REFLECTED(BaseSceneLoadCondition);

public:
    virtual SceneName GetSceneName() = 0;
};

}  // namespace AppCore
