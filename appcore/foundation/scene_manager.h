// The service every scene change goes through: at once or asynchronously with progress, with
// start, progress and end events. A newer change interrupts an asynchronous one in progress.
#pragma once

#include <memory>
#include <string>

#include "appcore/foundation/i_scene_manager.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class SceneLoadOperation;
}

namespace AppCore {

class SceneManager final : public engine::Component, public ISceneManager {
    VELKAR_REFLECTED(SceneManager);

public:
    // The live scene manager, or null before start-up created it.
    static ISceneManager* Instance();

    void OnCreate() override;

    SceneName CurrentScene() const override;
    void ChangeScene(SceneName sceneName, bool async) override;
    void ChangeScene(const std::string& sceneName, bool async) override;

    bool IsLoading() const { return _loadRoutine.IsRunning(); }

private:
    engine::Routine LoadRoutine(SceneName sceneName);

    engine::RoutineHandle _loadRoutine;  // the asynchronous load in progress, or none
    // The engine's side of that load: an interrupted load is cancelled there too, so that its
    // scene never takes over, whether or not the interrupting change succeeds.
    std::shared_ptr<engine::SceneLoadOperation> loadOperation_;
};

}  // namespace AppCore
