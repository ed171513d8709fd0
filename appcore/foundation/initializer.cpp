#include "appcore/foundation/initializer.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "appcore/audio/audio_group_manager.h"
#include "appcore/audio/audio_settings_manager.h"
#include "appcore/audio/audio_stream_manager.h"
#include "appcore/foundation/app_core_settings.h"
#include "appcore/foundation/base_scene_load_condition.h"
#include "appcore/foundation/frame_helpers.h"
#include "appcore/foundation/input_controller.h"
#include "appcore/foundation/scene_manager.h"
#include "appcore/foundation/service_initializer.h"
#include "appcore/foundation/time_manager.h"
#include "appcore/integrations/network_manager.h"
#include "appcore/integrations/taptic_manager.h"
#include "appcore/persistence/data_manager.h"
#include "appcore/persistence/json_manager.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"

VELKAR_REFLECT(AppCore::Initializer) {}

namespace AppCore {

bool Initializer::_isInitialized = false;

// One run of the game is one engine: start-up runs once per run, however often the start
// scene loads, and a new run (a test's next engine) starts afresh.
class InitializerLifetime final : public engine::EngineModule {
public:
    InitializerLifetime() { Initializer::_isInitialized = false; }
    ~InitializerLifetime() override { Initializer::_isInitialized = false; }
};

namespace {

const bool kLifetime =
    engine::RegisterModule(2, [](engine::Engine&) -> std::unique_ptr<engine::EngineModule> {
        return std::make_unique<InitializerLifetime>();
    });

// A new object named after the service's class, carrying one component of it. A service
// that fails to start is logged and the others still start.
template <class T>
void CreateService(const char* name) {
    try {
        engine::Object::Create(name).AddComponent<T>();
    } catch (const std::exception& error) {
        engine::log::Error("start-up: {} could not start: {}", name, error.what());
    }
}

// A first scene that names no scene would leave the game in an empty start scene: a content
// error of the settings, refused before anything starts.
void CheckFirstScene(const SceneManagementSettings& scenes) {
    if (scenes.firstSceneConditionEnabled) return;
    try {
        ParseSceneName(scenes.firstSceneToLoad);
    } catch (const std::invalid_argument& error) {
        throw engine::ContentError(engine::Resources::PathOf(AppCoreSettings::ResourcesPath()), "",
                                   "sceneManagement.firstSceneToLoad", error.what());
    }
}

}  // namespace

void Initializer::OnCreate() {
    if (_isInitialized) {
        GetObject().SetActive(false);
        engine::Destroy(GetObject());
        return;
    }
    AppCoreSettings& settings = AppCoreSettings::Instance();
    CheckFirstScene(settings.sceneManagement);
    _isInitialized = true;
    engine::Time::SetTargetFrameRate(60);

    // Each service starts the moment it is added, so each may use the ones before it.
    CreateService<TimeManager>("TimeManager");
    CreateService<JsonManager>("JsonManager");
    CreateService<DataManager>("DataManager");
    CreateService<SceneManager>("SceneManager");
    // The audio services (AudioGroupManager listens to the time manager's pause).
    CreateService<AudioGroupManager>("AudioGroupManager");
    CreateService<AudioSettingsManager>("AudioSettingsManager");
    CreateService<AudioStreamManager>("AudioStreamManager");

    const OptionManagersSettings& optional = settings.optionalManagers;
    if (optional.inputManagerEnabled) CreateService<InputController>("InputController");
    if (optional.frameHelpersEnabled) CreateService<FrameHelpers>("FrameHelpers");
    if (optional.networkManagerEnabled) CreateService<NetworkManager>("NetworkManager");
    if (optional.tapticEnabled) CreateService<TapticManager>("TapticManager");

    StartRoutine(LoadRoutine());
}

engine::Routine Initializer::LoadRoutine() {
    AppCoreSettings& settings = AppCoreSettings::Instance();
    std::vector<engine::Ref<ServiceInitializer>> pending;
    for (const auto& prepared : settings.initialization.serviceInitializers) {
        if (!prepared) continue;
        engine::Object& copy = engine::Instantiate(*prepared);
        ServiceInitializer* service = copy.GetComponent<ServiceInitializer>();
        if (!service) {
            engine::log::Error(
                "start-up: the loadable service {} has no ServiceInitializer on its root; skipped",
                prepared->Path());
            continue;
        }
        try {
            service->StartLoad(*this);
        } catch (const std::exception& error) {
            // It cannot load now; waiting for it would hold the game in the start scene.
            engine::log::Error("start-up: the loadable service {} failed to start and is skipped: {}",
                               prepared->Path(), error.what());
            continue;
        }
        pending.emplace_back(service);
    }

    // True once the service no longer holds up the first scene; a loaded one is cleaned up.
    const auto finished = [](const engine::Ref<ServiceInitializer>& ref) {
        ServiceInitializer* service = ref.Get();
        if (!service) {
            // Destroyed before it loaded: it can never report loaded, so stop waiting.
            engine::log::Warning("start-up: a loadable service was destroyed before it loaded");
            return true;
        }
        if (!service->IsLoaded()) return false;
        if (service->DestroyScriptInstance()) engine::Destroy(*service);
        if (service->DestroyObjectInstance()) engine::Destroy(service->GetObject());
        return true;
    };
    while (!pending.empty()) {
        std::erase_if(pending, finished);
        co_await engine::EndOfFrame{};
    }
    RequestFirstScene();
}

void Initializer::RequestFirstScene() {
    const SceneManagementSettings& scenes = AppCoreSettings::Instance().sceneManagement;
    SceneName first = SceneName::InitScene;
    try {
        if (scenes.firstSceneConditionEnabled) {
            BaseSceneLoadCondition* condition =
                TemplateComponent<BaseSceneLoadCondition>(scenes.firstSceneLoadCondition);
            if (!condition) {
                engine::log::Error(
                    "start-up: firstSceneConditionEnabled is set but sceneManagement.firstSceneLoadCondition "
                    "names no "
                    "scene-load condition; no scene is loaded");
                return;
            }
            first = condition->GetSceneName();
        } else {
            first = ParseSceneName(scenes.firstSceneToLoad);
        }
    } catch (const std::exception& error) {
        engine::log::Error("start-up: the first scene cannot be chosen: {}", error.what());
        return;
    }
    ISceneManager* sceneManager = SceneManager::Instance();
    if (!sceneManager) {
        engine::log::Error("start-up: there is no scene manager to load the first scene");
        return;
    }
    sceneManager->ChangeScene(first, true);
}

}  // namespace AppCore
