// A class that follows the start of scene changes subscribes this handler.
#pragma once

#include "appcore/foundation/scene_name.h"

namespace AppCore {

class ISceneLoadStartedListener {
public:
    virtual ~ISceneLoadStartedListener() = default;
    virtual void OnSceneLoadStartedHandler(SceneName sceneName) = 0;
};

}  // namespace AppCore
