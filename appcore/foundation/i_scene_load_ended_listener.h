// A class that follows the end of scene changes subscribes this handler.
#pragma once

#include "appcore/foundation/load_scene_result.h"
#include "appcore/foundation/scene_name.h"

namespace AppCore {

class ISceneLoadEndedListener {
public:
    virtual ~ISceneLoadEndedListener() = default;
    virtual void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) = 0;
};

}  // namespace AppCore
