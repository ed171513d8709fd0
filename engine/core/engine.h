// engine::Engine: the running game's context: clock, loaded scenes, routines, assets and the
// facilities (modules) of the frame. One engine runs at a time; Engine::Current() is it.
//
// One frame, in this order (RunFrame):
//   poll input -> advance the clock -> UI pointer dispatch -> physics steps (OnPhysicsStep, world step and
//   contact dispatch) -> OnSceneStart for new components -> OnFrame -> routines waiting on a frame, on
//   seconds or on a condition -> tween step -> animation step -> OnAfterFrame -> render -> end-of-frame
//   routines -> deferred destruction and scene replacement.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/object.h"
#include "engine/core/recent_few.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class Asset;

// An asynchronous scene load: parsed at the request, activated over the next frames.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& SceneName() const { return sceneName_; }
    bool IsDone() const { return done_; }
    // 0 at the request, 0.9 once read, 1 when the scene has replaced the loaded ones.
    float Progress() const { return progress_; }

private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    int framesWaited_ = 0;
};

struct EngineOptions {
    // > 0: each frame lasts exactly this many seconds (tests, headless runs).
    double fixedStep = 0.0;
    std::uint32_t seed = 0;
    bool seedRandom = false;
    // Folder holding scenes/, templates, resources/ and the other content files.
    std::string contentDir;
    // Folder for the device store, logs and the desktop back ends' records.
    std::string dataDir;
    // Facility settings by name ("audio" = "virtual", "input" = FILE, "screen" = "1080x2340"):
    // each module reads its own.
    std::map<std::string, std::string> settings;
    // Make the registered modules (off for tests of the bare core).
    bool installModules = true;

    std::string Setting(const std::string& name, const std::string& fallback = {}) const {
        auto it = settings.find(name);
        return it == settings.end() ? fallback : it->second;
    }
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineOptions& Options() const { return options_; }
    // contentDir joined with a relative path.
    std::string ContentPath(const std::string& relative) const;
    // The content file of a JSON asset named without its extension ("materials/Grass"), as
    // ContentPath gives it with ".json" added when missing.
    std::string JsonContentPath(const std::string& relative) const;

    Clock& GetClock() { return clock_; }
    RoutineScheduler& Routines() { return routines_; }

    // --- modules
    template <class T, class... A>
    T& AddModule(A&&... args) {
        auto module = std::make_unique<T>(std::forward<A>(args)...);
        T& added = *module;
        modules_.push_back(std::move(module));
        moduleOfType_.clear();
        return added;
    }
    // Found once a type and remembered: a cast compares type names as text across the game's
    // libraries, and components ask for their module each time they come to life (a long
    // level's every volume asks for the physics world). Each type asking has a number of its
    // own, so what it found is read by that number, with no hash of the type's name.
    template <class T>
    T* Module() const {
        static const std::size_t asking = NewModuleAsker();
        if (moduleOfType_.size() <= asking) moduleOfType_.resize(asking + 1);
        KnownModule& known = moduleOfType_[asking];
        if (!known.looked) {
            known.looked = true;
            for (const auto& module : modules_) {
                if (auto* typed = dynamic_cast<T*>(module.get())) {
                    known.module = typed;
                    break;
                }
            }
        }
        return static_cast<T*>(known.module);
    }
    // The running engine's module of type T: null when no engine runs (a component used
    // outside a game) or the engine has no such module.
    template <class T>
    static T* CurrentModule() {
        return HasCurrent() ? Current().Module<T>() : nullptr;
    }

    // --- scenes
    // The scene new objects go to: the last loaded one (an empty one is made if none is).
    Scene& ActiveScene();
    Scene& SurvivingScene() { return *surviving_; }
    std::vector<Scene*> LoadedScenes() const;
    // Reads content/scenes/NAME.json now (a missing or malformed file throws ContentError)
    // and replaces every loaded scene with it: at once outside a frame, at the end of the
    // frame inside one. Objects marked to survive scene changes stay.
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Drops an asynchronous load not yet applied, so that its scene never takes over; a load
    // already done or superseded by a later one is left alone.
    void CancelSceneLoad(const SceneLoadOperation& operation);
    // Adds an empty scene and makes it active (tests, tools).
    Scene& CreateScene(const std::string& name);
    // Takes over objects read from a file and brings them to life in `scene`.
    void Adopt(Scene& scene, std::vector<std::unique_ptr<Object>> roots);

    // --- assets: loaded once per path and type, through the loader registered for the type.
    std::shared_ptr<Asset> LoadAsset(const std::type_index& type, std::string_view path);
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAsset(typeid(T), path));
    }
    // The same asset, for content that names many of which few are used (the level's
    // layouts): a type that can (a template) is read when first used, so its content errors
    // show then; it is still one asset per path and type, shared with LoadAsset.
    std::shared_ptr<Asset> LoadAssetWhenUsed(const std::type_index& type, std::string_view path);

    // --- the frame
    void RunFrame();
    bool InFrame() const { return inFrame_; }

    // Lifecycle plumbing used by objects and components.
    void ActivateTree(Object& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void QueueDestroy(Object& object);
    void QueueDestroy(Component& component);
    void RunTriggerEnter(Object& object, Collider& other);

    // Counts for benchmarks and tests.
    int FrameListSize() const;

private:
    enum List { kFrameList = 0, kAfterFrameList = 1, kPhysicsList = 2, kStartList = 3 };

    void Register(Component& component);
    void Unregister(Component& component);
    void AddTo(List list, Component& component);
    void RemoveFrom(List list, Component& component);
    void CompactList(List list);
    template <class F>
    void ForEach(List list, F&& call);

    void RunSceneStarts();
    void ProcessDestruction();
    void ReleaseObjects(const std::vector<Object*>& tops);
    void RunDestroyCallbacks(Object& object);
    void RunDestroyCallbacks(Component& component);
    void ApplySceneChange();
    void ReplaceScenes(const std::string& name, std::vector<std::unique_ptr<Object>> roots);
    void DestroyAll();
    void DestroyEverythingLoaded(bool withSurviving);

    EngineOptions options_;
    Clock clock_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    // See Module(): by the asking type's number.
    struct KnownModule {
        bool looked = false;
        void* module = nullptr;
    };
    static std::size_t NewModuleAsker();
    mutable std::vector<KnownModule> moduleOfType_;
    RoutineScheduler routines_;
    // By path, then by type (a path is nearly always one type's): a level asks for its few
    // assets many times, each found from the path as the content holds it, with no key made.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    using AssetsOfPath = std::vector<std::pair<std::type_index, std::shared_ptr<Asset>>>;
    std::unordered_map<std::string, AssetsOfPath, PathHash, std::equal_to<>> assets_;
    // The last few found, at hand: the copies of one thing in a level name the same mesh and
    // material one after another. Kept assets are never let go before the engine goes.
    struct RecentAsset {
        std::type_index type = typeid(void);
        std::string path;
        std::shared_ptr<Asset> asset;
    };
    mutable RecentFew<RecentAsset, 4> recentAssets_;
    std::shared_ptr<Asset> FindAsset(const std::type_index& type, std::string_view path) const;
    void KeepAsset(const std::type_index& type, std::string_view path, std::shared_ptr<Asset> asset);

    std::vector<Component*> lists_[4];
    int holes_[4] = {0, 0, 0, 0};
    int iterating_[4] = {0, 0, 0, 0};

    std::vector<Object*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;

    struct PendingScene {
        std::string name;
        std::vector<std::unique_ptr<Object>> roots;
        std::shared_ptr<SceneLoadOperation> operation;
    };
    std::unique_ptr<PendingScene> pendingScene_;

    std::unique_ptr<Scene> surviving_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    bool inFrame_ = false;
};

template <class T>
T* FindFirstActive() {
    Engine& engine = Engine::Current();
    auto search = [](Scene& scene) -> T* {
        for (int i = 0; i < scene.RootCount(); ++i) {
            if (T* found = scene.Root(i).template GetComponentInChildren<T>(false)) return found;
        }
        return nullptr;
    };
    for (Scene* scene : engine.LoadedScenes()) {
        if (T* found = search(*scene)) return found;
    }
    return search(engine.SurvivingScene());
}

}  // namespace engine
