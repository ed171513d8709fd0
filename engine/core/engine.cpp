#include "engine/core/engine.h"
#include "engine/core/misuse.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <unordered_map>

#include "engine/core/asset.h"
#include "engine/core/content_error.h"
#include "engine/core/heap_tuning.h"
#include "engine/core/log.h"
#include "engine/core/object_tree.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

std::vector<std::pair<int, ModuleFactory>>& ModuleFactories() {
    static std::vector<std::pair<int, ModuleFactory>> factories;
    return factories;
}

std::vector<ModuleFactory> RegisteredModules() {
    auto sorted = ModuleFactories();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ModuleFactory> factories;
    for (auto& [order, factory] : sorted)
        factories.push_back(factory);
    return factories;
}
}  // namespace

std::size_t Engine::NewModuleAsker() {
    static std::atomic<std::size_t> count{0};
    return count++;
}

bool RegisterModule(int order, ModuleFactory factory) {
    ModuleFactories().emplace_back(order, std::move(factory));
    return true;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), clock_(options_.fixedStep) {
    VELKAR_MISUSE_STOP_IF(g_current, "Engine: only one engine runs at a time");
    TuneHeapForLevels();
    if (options_.contentDir.empty()) options_.contentDir = std::string(VELKAR_SOURCE_DIR) + "/content";
    if (options_.seedRandom) Random::Seed(options_.seed);
    surviving_ = std::make_unique<Scene>(this, "SurvivingScene", true);
    g_current = this;
    if (options_.installModules) {
        try {
            for (const ModuleFactory& factory : RegisteredModules()) {
                if (auto module = factory(*this)) modules_.push_back(std::move(module));
                moduleOfType_.clear();  // a module made so far may have asked for one made later
            }
        } catch (...) {
            // A module that rejects its settings fails the engine; the next one may still run.
            modules_.clear();
            moduleOfType_.clear();
            g_current = nullptr;
            throw;
        }
    }
}

Engine::~Engine() {
    DestroyAll();
    moduleOfType_.clear();
    modules_.clear();
    moduleOfType_.clear();  // what a module asked for while the modules went
    recentAssets_.Clear();
    assets_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    VELKAR_MISUSE_STOP_IF(!g_current, "Engine::Current: no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// What joining the two as filesystem paths gives (an absolute path stands alone; a separator
// goes between unless the folder ends with one), without taking both apart into components
// first: every asset a scene names is looked up here, and that was 5% of the game's start-up.
std::string Engine::ContentPath(const std::string& relative) const {
    const std::string& folder = options_.contentDir;
    if (folder.empty() || (!relative.empty() && relative.front() == '/')) return relative;
    if (folder.back() == '/') return folder + relative;
    std::string path;
    path.reserve(folder.size() + 1 + relative.size());
    path.append(folder).append(1, '/').append(relative);
    return path;
}

std::string Engine::JsonContentPath(const std::string& relative) const {
    return ContentPath(relative.ends_with(".json") ? relative : relative + ".json");
}

// --- scenes

Scene& Engine::ActiveScene() {
    if (scenes_.empty()) scenes_.push_back(std::make_unique<Scene>(this, "Untitled", false));
    return *scenes_.back();
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : scenes_)
        scenes.push_back(scene.get());
    return scenes;
}

Scene& Engine::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(this, name, false));
    return *scenes_.back();
}

void Engine::LoadScene(const std::string& name) {
    std::vector<std::unique_ptr<Object>> roots = ReadSceneFile(ContentPath("scenes/" + name + ".json"));
    if (!inFrame_) {
        // A load asked for earlier and not yet applied is superseded by this one.
        pendingScene_.reset();
        ReplaceScenes(name, std::move(roots));
        return;
    }
    pendingScene_ = std::make_unique<PendingScene>(PendingScene{name, std::move(roots), nullptr});
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
    std::vector<std::unique_ptr<Object>> roots = ReadSceneFile(ContentPath("scenes/" + name + ".json"));
    auto operation = std::make_shared<SceneLoadOperation>(name);
    pendingScene_ = std::make_unique<PendingScene>(PendingScene{name, std::move(roots), operation});
    return operation;
}

void Engine::CancelSceneLoad(const SceneLoadOperation& operation) {
    if (pendingScene_ && pendingScene_->operation.get() == &operation) pendingScene_.reset();
}

void Engine::Adopt(Scene& scene, std::vector<std::unique_ptr<Object>> roots) {
    std::vector<Object*> adopted;
    for (auto& root : roots) {
        root->parent_ = nullptr;
        root->SetSceneRecursive(&scene);
        adopted.push_back(root.get());
        scene.roots_.push_back(std::move(root));
    }
    for (Object* root : adopted) {
        if (root->IsAlive()) ActivateTree(*root);
    }
}

void Engine::ReplaceScenes(const std::string& name, std::vector<std::unique_ptr<Object>> roots) {
    DestroyEverythingLoaded(false);
    scenes_.clear();
    scenes_.push_back(std::make_unique<Scene>(this, name, false));
    Adopt(*scenes_.back(), std::move(roots));
}

void Engine::ApplySceneChange() {
    if (!pendingScene_) return;
    if (pendingScene_->operation) {
        // An asynchronous load reports itself read one frame before it takes over.
        SceneLoadOperation& operation = *pendingScene_->operation;
        if (operation.framesWaited_++ == 0) {
            operation.progress_ = 0.9f;
            return;
        }
    }
    std::unique_ptr<PendingScene> pending = std::move(pendingScene_);
    ReplaceScenes(pending->name, std::move(pending->roots));
    if (pending->operation) {
        pending->operation->progress_ = 1.0f;
        pending->operation->done_ = true;
    }
}

// --- assets

std::shared_ptr<Asset> Engine::FindAsset(const std::type_index& type, std::string_view path) const {
    if (const RecentAsset* recent = recentAssets_.Find(
            [&](const RecentAsset& kept) { return kept.path == path && kept.type == type; }))
        return recent->asset;
    auto byPath = assets_.find(path);
    if (byPath == assets_.end()) return nullptr;
    for (const auto& [assetType, asset] : byPath->second) {
        if (assetType != type) continue;
        recentAssets_.Keep({type, std::string(path), asset});
        return asset;
    }
    return nullptr;
}

void Engine::KeepAsset(const std::type_index& type, std::string_view path, std::shared_ptr<Asset> asset) {
    // Looked up again: a loader may have loaded other assets meanwhile.
    auto byPath = assets_.find(path);
    if (byPath == assets_.end()) byPath = assets_.try_emplace(std::string(path)).first;
    byPath->second.emplace_back(type, std::move(asset));
}

std::shared_ptr<Asset> Engine::LoadAsset(const std::type_index& type, std::string_view path) {
    if (std::shared_ptr<Asset> kept = FindAsset(type, path)) return kept;
    std::shared_ptr<Asset> asset = AssetLoaders::Load(type, std::string(path));
    KeepAsset(type, path, asset);
    return asset;
}

std::shared_ptr<Asset> Engine::LoadAssetWhenUsed(const std::type_index& type, std::string_view path) {
    if (std::shared_ptr<Asset> kept = FindAsset(type, path)) return kept;
    std::shared_ptr<Asset> asset = AssetLoaders::LoadWhenUsed(type, std::string(path));
    KeepAsset(type, path, asset);
    return asset;
}

// --- component lifecycle

void Engine::ActivateTree(Object& object) {
    object.activeInHierarchy_ =
        object.activeSelf_ && !object.destroyed_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    if (!object.activeInHierarchy_) {
        std::vector<Object*> below;
        for (auto& child : object.children_)
            below.push_back(child.get());
        while (!below.empty()) {
            Object* at = below.back();
            below.pop_back();
            at->activeInHierarchy_ = false;
            for (auto& child : at->children_)
                below.push_back(child.get());
        }
        return;
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        ActivateComponent(*object.components_[i]);
        if (!object.activeInHierarchy_ || object.destroyed_) return;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        ActivateTree(*object.children_[i]);
}

void Engine::ActivateComponent(Component& component) {
    if (component.destroyed_) return;
    Object& object = *component.object_;
    if (!component.created_) {
        component.created_ = true;
        component.OnCreate();
        if (component.destroyed_ || !object.activeInHierarchy_) return;
    }
    if (!component.enabled_ || component.activated_) return;
    component.activated_ = true;
    Register(component);
    component.OnActivated();
}

void Engine::DeactivateComponent(Component& component) {
    if (!component.activated_) return;
    component.activated_ = false;
    Unregister(component);
    component.StopAllRoutines();
    component.OnDeactivated();
}

void Engine::Register(Component& component) {
    std::uint8_t moments = component.moments_;
    if (moments & moment::kFrame) AddTo(kFrameList, component);
    if (moments & moment::kAfterFrame) AddTo(kAfterFrameList, component);
    if (moments & moment::kPhysicsStep) AddTo(kPhysicsList, component);
    if (!component.started_) AddTo(kStartList, component);
}

void Engine::Unregister(Component& component) {
    for (int list = 0; list < 4; ++list)
        RemoveFrom(static_cast<List>(list), component);
}

void Engine::AddTo(List list, Component& component) {
    if (component.listSlot_[list] >= 0) return;
    component.listSlot_[list] = static_cast<int>(lists_[list].size());
    lists_[list].push_back(&component);
}

void Engine::RemoveFrom(List list, Component& component) {
    int slot = component.listSlot_[list];
    if (slot < 0) return;
    lists_[list][static_cast<std::size_t>(slot)] = nullptr;
    component.listSlot_[list] = -1;
    ++holes_[list];
}

void Engine::CompactList(List list) {
    if (holes_[list] == 0 || iterating_[list] > 0) return;
    auto& entries = lists_[list];
    std::size_t write = 0;
    for (std::size_t read = 0; read < entries.size(); ++read) {
        Component* component = entries[read];
        if (!component) continue;
        component->listSlot_[list] = static_cast<int>(write);
        entries[write++] = component;
    }
    entries.resize(write);
    holes_[list] = 0;
}

template <class F>
void Engine::ForEach(List list, F&& call) {
    // Components added during the walk wait for the next frame (and their scene start).
    ++iterating_[list];
    const std::size_t count = lists_[list].size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = lists_[list][i];
        if (component && component->started_) call(*component);
    }
    --iterating_[list];
    CompactList(list);
}

int Engine::FrameListSize() const {
    return static_cast<int>(lists_[kFrameList].size()) - holes_[kFrameList];
}

void Engine::RunSceneStarts() {
    // Starting may create components that start in this same phase, as before a first frame.
    ++iterating_[kStartList];
    for (std::size_t i = 0; i < lists_[kStartList].size(); ++i) {
        Component* component = lists_[kStartList][i];
        if (!component) continue;
        RemoveFrom(kStartList, *component);
        component->started_ = true;
        if (component->moments_ & moment::kSceneStart) component->OnSceneStart();
    }
    --iterating_[kStartList];
    lists_[kStartList].clear();
    holes_[kStartList] = 0;
}

void Engine::RunTriggerEnter(Object& object, Collider& other) {
    if (object.destroyed_ || !object.activeInHierarchy_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.activated_ && !component.destroyed_ && (component.moments_ & moment::kTrigger)) {
            component.OnTriggerEnter(other);
        }
    }
}

// --- destruction

namespace {

// What a destroyed object or component was, for a reference used after it died.
std::string Epitaph(const Object& object) {
    return "object '" + object.Path() + "'";
}
std::string Epitaph(const Component& component) {
    const TypeInfo* type = component.Type();
    return (type ? type->name : std::string("component")) + " on '" + component.GetObject().Path() + "'";
}

}  // namespace

void Engine::QueueDestroy(Object& object) {
    if (object.destroyed_) return;
    // Everything below reads as destroyed at once; moments stop at once.
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* at = stack.back();
        stack.pop_back();
        at->destroyed_ = true;
        at->MarkDead([at] { return Epitaph(*at); });
        for (auto& component : at->components_) {
            component->destroyed_ = true;
            component->MarkDead([&component] { return Epitaph(*component); });
            Unregister(*component);
            component->StopAllRoutines();
        }
        for (auto& child : at->children_)
            stack.push_back(child.get());
    }
    destroyQueue_.push_back(&object);
}

void Engine::QueueDestroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    component.MarkDead([&component] { return Epitaph(component); });
    Unregister(component);
    component.StopAllRoutines();
    destroyComponentQueue_.push_back(&component);
}

void Engine::RunDestroyCallbacks(Component& component) {
    if (component.activated_) {
        component.activated_ = false;
        component.OnDeactivated();
    }
    if (component.created_) {
        component.created_ = false;
        component.OnDestroyed();
    }
}

void Engine::RunDestroyCallbacks(Object& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        RunDestroyCallbacks(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        RunDestroyCallbacks(*object.children_[i]);
}

void Engine::ProcessDestruction() {
    // Callbacks may destroy more; go round until nothing is left.
    for (int round = 0; round < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
        std::vector<Component*> components;
        components.swap(destroyComponentQueue_);
        for (Component* component : components) {
            if (component->object_->destroyed_) continue;  // goes with its object below
            RunDestroyCallbacks(*component);
            auto& list = component->object_->components_;
            list.erase(
                std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; }));
        }

        std::vector<Object*> queued;
        queued.swap(destroyQueue_);
        // Only the topmost destroyed objects: their subtrees go with them. An object is queued
        // once (QueueDestroy marks it), so the list has no repeats.
        std::vector<Object*> tops;
        for (Object* object : queued) {
            bool underDestroyed = false;
            for (Object* at = object->parent_; at && !underDestroyed; at = at->parent_)
                underDestroyed = at->destroyed_;
            if (!underDestroyed) tops.push_back(object);
        }
        for (Object* object : tops)
            RunDestroyCallbacks(*object);
        ReleaseObjects(tops);
    }
}

// Takes the round's topmost objects out of their parents' and scenes' lists, one pass over each
// list however many of its objects go (a level cleared object by object in one frame), and
// frees them in the order they were destroyed. An object a callback of this round destroyed
// waits for the next round, so only these are taken.
void Engine::ReleaseObjects(const std::vector<Object*>& tops) {
    if (tops.empty()) return;
    std::unordered_map<Object*, std::unique_ptr<Object>> taken;
    taken.reserve(tops.size());
    std::vector<OwnedList<Object>*> lists;
    for (Object* object : tops) {
        taken.emplace(object, nullptr);
        lists.push_back(object->parent_ ? &object->parent_->children_ : &object->scene_->roots_);
    }
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (OwnedList<Object>* siblings : lists) {
        auto* kept =
            std::remove_if(siblings->begin(), siblings->end(), [&](std::unique_ptr<Object>& sibling) {
                auto it = taken.find(sibling.get());
                if (it == taken.end()) return false;
                it->second = std::move(sibling);
                return true;
            });
        while (siblings->end() != kept)  // the emptied places left at the end
            siblings->erase(siblings->end() - 1);
    }
    for (Object* object : tops)
        taken[object].reset();
}

// Every object of the loaded scenes (and the surviving ones too, when the engine ends) goes,
// with its callbacks. A callback may make a new object in a scene that is going (an effect left
// where something died): it goes too, in the next round, and is not freed with its scene behind
// the engine's back while the engine still lists its components. One that makes another every
// time it goes is stopped after some rounds: what is left goes without its callbacks.
void Engine::DestroyEverythingLoaded(bool withSurviving) {
    constexpr int kRounds = 16;
    auto queueAll = [&] {
        bool any = false;
        auto queueRoots = [&](Scene& scene) {
            for (Object* root : scene.Roots()) {
                QueueDestroy(*root);
                any = true;
            }
        };
        for (auto& scene : scenes_)
            queueRoots(*scene);
        if (withSurviving && surviving_) queueRoots(*surviving_);
        return any;
    };
    for (int round = 0; round < kRounds; ++round) {
        if (!queueAll()) return;
        ProcessDestruction();
    }
    if (!queueAll()) return;
    log::Error(
        "engine: objects were still being made as their scenes went, {} rounds on; the last go "
        "without their callbacks",
        kRounds);
    // Queued, they no longer take part in anything; the scenes free them.
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
}

void Engine::DestroyAll() {
    pendingScene_.reset();
    DestroyEverythingLoaded(true);
    scenes_.clear();
    surviving_.reset();
}

// --- the frame

void Engine::RunFrame() {
    inFrame_ = true;
    for (auto& module : modules_)
        module->PollInput();

    clock_.Advance();
    routines_.SetNow(clock_.FrameCount(), clock_.GameTime(), clock_.RealTime());
    for (auto& module : modules_)
        module->BeginFrame();

    const int steps = clock_.TakePhysicsSteps();
    for (int step = 0; step < steps; ++step) {
        clock_.SetInPhysicsStep(true);
        ForEach(kPhysicsList, [](Component& c) { c.OnPhysicsStep(); });
        for (auto& module : modules_)
            module->PhysicsStep(clock_.FixedStep());
        clock_.SetInPhysicsStep(false);
    }

    RunSceneStarts();
    ForEach(kFrameList, [](Component& c) { c.OnFrame(); });
    routines_.ResumeFrameWaiters(clock_.FrameCount(), clock_.GameTime(), clock_.RealTime());
    for (auto& module : modules_)
        module->StepTweens(clock_.FrameTime(), clock_.RealFrameTime());
    for (auto& module : modules_)
        module->StepAnimation(clock_.FrameTime());
    ForEach(kAfterFrameList, [](Component& c) { c.OnAfterFrame(); });
    for (auto& module : modules_)
        module->Render();
    routines_.ResumeEndOfFrameWaiters(clock_.FrameCount());

    ProcessDestruction();
    ApplySceneChange();
    for (auto& module : modules_)
        module->EndFrame();
    inFrame_ = false;
}

}  // namespace engine
