// engine::Object: a scene object with a name, an active flag, a transform, ordered children
// and ordered components. Objects are owned by their scene (roots) or their parent
// (children); components by their object. Everyone else holds an engine::Ref.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/internal/pose_listener_list.h"
#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/owned_list.h"
#include "engine/core/shared_name.h"

namespace engine {

class Scene;
const TypeInfo* TypeInfoFor(const std::type_info& type);

// Told at once whenever the world pose of an object, or of one of its parents, changes; for
// facilities that mirror poses (the physics world) and would otherwise look at every object
// every step. A listener takes itself off before it goes away and changes no listener list
// while it is told.
class PoseListener {
public:
    virtual void PoseChanged() = 0;

protected:
    ~PoseListener() = default;
};

class Object final : public Lifetimed {
public:
    explicit Object(std::string_view name = "Object");
    ~Object() override;

    // A new root object in the active scene of the running engine.
    static Object& Create(std::string name);
    // A new child of `parent` (in its scene); keeps the child's local pose at identity.
    static Object& Create(std::string name, Object& parent);

    const std::string& Name() const { return name_.Text(); }
    void SetName(std::string name) { name_ = std::string_view(name); }

    // Active-in-hierarchy = own flag and every parent's.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool IsDestroyed() const { return destroyed_; }
    // In a scene the engine runs (not a template's stored copy).
    bool IsLive() const;

    Scene* GetScene() const { return scene_; }
    // Moves this object's root to the scene that outlives scene changes.
    void MarkSurvivesSceneChanges();
    bool SurvivesSceneChanges() const;

    // --- hierarchy
    Object* Parent() const { return parent_; }
    Object& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Object& Child(int index) const { return *children_[static_cast<std::size_t>(index)]; }
    std::vector<Object*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by a path of names separated by '/', or null.
    Object* Find(std::string_view path) const;
    // nullptr makes it a root of its scene. keepWorldPose keeps where it is in the world.
    void SetParent(Object* parent, bool keepWorldPose = true);
    bool IsChildOf(const Object& ancestor) const;
    // "Root/Child/Grandchild", for messages.
    std::string Path() const;

    // --- transform (local pose relative to the parent; world pose derived)
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const;
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalEulerAngles(const Vec3& degrees);
    void SetLocalScale(const Vec3& scale);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void LookAt(const Vec3& worldTarget, const Vec3& up = kUp);
    // Counts every change of the world pose of this object or a parent.
    unsigned PoseVersion() const;
    void AddPoseListener(PoseListener& listener);
    void RemovePoseListener(PoseListener& listener);

    // --- components
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        component->moments_ = MomentMaskOf<T>();
        component->type_ = TypeInfoFor(typeid(T));
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Adds a component of a registered type by its type information.
    Component& AddComponent(const TypeInfo& type);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component& ComponentAt(int index) const { return *components_[static_cast<std::size_t>(index)]; }

    // The first component of type T on this object (destroyed ones read as absent).
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->destroyed_) continue;
            if (auto* typed = ComponentCast<T>(component.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (component->destroyed_) continue;
            if (auto* typed = ComponentCast<T>(component.get())) found.push_back(typed);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_) {
            if (child->destroyed_) continue;
            if (!includeInactive && !child->activeSelf_) continue;
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* at = this; at; at = at->parent_) {
            if (T* found = at->GetComponent<T>()) return found;
        }
        return nullptr;
    }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class ObjectTree;
    friend class ObjectCopier;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeSelf_) return;
        // As GetComponents, straight into `found`: a walk over a long level makes no list an object.
        for (const auto& component : components_) {
            if (component->destroyed_) continue;
            if (auto* typed = ComponentCast<T>(component.get())) found.push_back(typed);
        }
        for (const auto& child : children_) {
            if (!child->destroyed_) child->CollectInChildren<T>(found, includeInactive);
        }
    }

    // A copy's, under its original's name.
    explicit Object(const SharedName& name) : name_(name) {}

    void Attach(std::unique_ptr<Component> component);
    // Every pose setter calls it (a tween's, every frame): an object nobody listens to and
    // without children only marks itself.
    void MarkPoseDirty() {
        worldDirty_ = true;
        ++poseVersion_;
        if (!poseListeners_.Empty() || !children_.empty()) [[unlikely]]
            TellPoseChanged();
    }
    void TellPoseChanged();
    const glm::mat4x3& World() const;
    void RefreshActivation(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    // The flags a pose change does not touch first: they fill the room the lifetime base
    // leaves at its end.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    SharedName name_;
    OwnedList<Component> components_;

    // The local pose and what a change of it touches, side by side: a long level's tweens
    // write thousands of poses a frame, and each is then a line or two of memory, not four.
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    unsigned poseVersion_ = 0;
    mutable bool worldDirty_ = true;
    detail::PoseListenerList poseListeners_;
    OwnedList<Object> children_;
    // The world pose, kept while no pose above or here changes; the bottom row of a pose's
    // matrix is always 0 0 0 1, so it is not kept.
    mutable glm::mat4x3 world_{1.0f};
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

// Destroys at the end of the frame; reads as destroyed at once.
void Destroy(Object& object);
void Destroy(Component& component);

// The first component of type T on an active object of the loaded scenes, or null.
template <class T>
T* FindFirstActive();

}  // namespace engine
