// The scene-change service as the rest of the game sees it.
#pragma once

#include <string>

#include "appcore/foundation/load_scene_result.h"
#include "appcore/foundation/scene_name.h"
#include "engine/core/event.h"

namespace AppCore {

class ISceneManager {
public:
    virtual ~ISceneManager() = default;

    // The loaded scene as a SceneName; std::invalid_argument when its name is no member.
    virtual SceneName CurrentScene() const = 0;

    // Raised when a change begins, with the scene asked for.
    engine::Event<SceneName> OnSceneLoadStartedEvent;
    // Raised with the progress (0 to 1) of an asynchronous change, once per frame.
    engine::Event<float> OnSceneLoadPercentChangedEvent;
    // Raised when a change ends, fails or is interrupted by a newer one.
    engine::Event<LoadSceneResult, SceneName> OnSceneLoadEndedEvent;

    virtual void ChangeScene(SceneName sceneName, bool async) = 0;
    // Exact, case-sensitive member name; std::invalid_argument before anything happens
    // otherwise.
    virtual void ChangeScene(const std::string& sceneName, bool async) = 0;
};

}  // namespace AppCore
