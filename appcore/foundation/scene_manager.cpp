/*
 * Runs scene changes through the engine and reports them by events. A direct change loads and ends
 * within the call; an asynchronous one runs as a routine that polls the engine's operation each
 * frame. The routine handle and the operation describe the one load in progress, and a newer
 * change uses them to stop it.
 */
#include "appcore/foundation/scene_manager.h"

#include "appcore/foundation/service_instance.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::SceneManager) {}

namespace AppCore {

namespace {
engine::Ref<ISceneManager> g_sceneManager;

std::string PlatformName(SceneName sceneName) {
    return engine::EnumName(sceneName);
}
}  // namespace

ISceneManager* SceneManager::Instance() {
    return g_sceneManager.Get();
}

void SceneManager::OnCreate() {
    if (!ClaimServiceInstance(g_sceneManager, static_cast<ISceneManager*>(this), *this,
                              Newcomer::DestroyAtOnce))
        return;
}

SceneName SceneManager::CurrentScene() const {
    return ParseSceneName(engine::Engine::Current().ActiveScene().Name());
}

void SceneManager::ChangeScene(const std::string& sceneName, bool async) {
    ChangeScene(ParseSceneName(sceneName), async);
}

void SceneManager::ChangeScene(SceneName sceneName, bool async) {
    if (_loadRoutine.IsRunning()) {
        StopRoutine(_loadRoutine);
        _loadRoutine = {};
        // Stopping the routine only ends the polling; the engine's own load has to be cancelled
        // separately.
        if (loadOperation_) engine::Engine::Current().CancelSceneLoad(*loadOperation_);
        OnSceneLoadEndedEvent.Raise(LoadSceneResult::Interrupted, sceneName);
    }
    _loadRoutine = {};
    loadOperation_.reset();
    OnSceneLoadStartedEvent.Raise(sceneName);
    if (async) {
        engine::RoutineHandle handle = StartRoutine(LoadRoutine(sceneName));
        // A load that failed or finished in its first step has already cleared the handle.
        if (handle.IsRunning()) _loadRoutine = handle;
        return;
    }
    // Engine exceptions end here: the caller learns of a failure through the ended event, not
    // through a throw.
    try {
        engine::Engine::Current().LoadScene(PlatformName(sceneName));
    } catch (const std::exception& error) {
        engine::log::Error("{}", error.what());
        OnSceneLoadEndedEvent.Raise(LoadSceneResult::Failed, sceneName);
        return;
    }
    OnSceneLoadEndedEvent.Raise(LoadSceneResult::Success, sceneName);
}

engine::Routine SceneManager::LoadRoutine(SceneName sceneName) {
    std::shared_ptr<engine::SceneLoadOperation> operation;
    try {
        operation = engine::Engine::Current().LoadSceneAsync(PlatformName(sceneName));
    } catch (const std::exception& error) {
        engine::log::Error("{}", error.what());
        OnSceneLoadEndedEvent.Raise(LoadSceneResult::Failed, sceneName);
        _loadRoutine = {};
        co_return;
    }
    loadOperation_ = operation;
    // Progress is raised only while the load is unfinished, so a listener may never see 1 and
    // should rely on the ended event for completion.
    while (!operation->IsDone()) {
        OnSceneLoadPercentChangedEvent.Raise(operation->Progress());
        co_await engine::NextFrame{};
    }
    // Cleared before the event, so a handler that asks for another scene starts a new change
    // instead of interrupting this finished one.
    _loadRoutine = {};
    loadOperation_.reset();
    OnSceneLoadEndedEvent.Raise(LoadSceneResult::Success, sceneName);
}

}  // namespace AppCore
