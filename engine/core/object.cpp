/*
 * Keeps the object tree: who owns whom, which objects are active, and where each one stands in the
 * world. Ownership moves as unique_ptrs between a scene's roots_ and a parent's children_, while
 * parent_ and scene_ are plain back pointers that must follow such a move. The local pose is what
 * is stored; a change marks the object and its descendants dirty, and World() rebuilds the matrix
 * on the next read. Activation runs down the same tree through RefreshActivation, which has the
 * engine activate or deactivate components. Destroy only queues the work with the engine.
 */
#include "engine/core/object.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/engine.h"
#include "engine/core/misuse.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace engine {

Object::Object(std::string_view name) : name_(name) {}

Object::~Object() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    // Left to member destruction, components_ would go after poseListeners_, which is declared
    // later, and a component taking its listener off in its destructor would touch a dead list.
    components_.clear();
}

Object& Object::Create(std::string name) {
    Engine& engine = Engine::Current();
    Scene& scene = engine.ActiveScene();
    auto object = std::make_unique<Object>(std::move(name));
    Object& created = *object;
    created.scene_ = &scene;
    scene.roots_.push_back(std::move(object));
    return created;
}

Object& Object::Create(std::string name, Object& parent) {
    auto object = std::make_unique<Object>(std::move(name));
    Object& created = *object;
    created.parent_ = &parent;
    created.scene_ = parent.scene_;
    // Under an inactive parent the child starts inactive, so Attach does not activate components
    // added to it.
    created.activeInHierarchy_ = parent.activeInHierarchy_;
    parent.children_.push_back(std::move(object));
    return created;
}

bool Object::IsLive() const {
    return scene_ != nullptr && scene_->GetEngine() != nullptr;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

// Sets the flag before telling components, so they read the new state. An unchanged result ends
// the walk, since the descendants already agree with it: switching off a parent goes no further at
// a child that was off by its own flag.
void Object::RefreshActivation(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine* engine = IsLive() ? scene_->GetEngine() : nullptr;
    // Components may add components or children while they are told; walk by index.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!engine) break;
        Component& component = *components_[i];
        if (now) {
            engine->ActivateComponent(component);
        } else {
            engine->DeactivateComponent(component);
        }
        // The nested call has already carried the newer state through this subtree; going on would
        // tell the remaining components the outdated one.
        if (activeInHierarchy_ != now) return;  // a moment changed the activation again
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshActivation(activeInHierarchy_);
    }
}

void Object::MarkSurvivesSceneChanges() {
    Object& root = Root();
    if (!root.IsLive()) return;
    Scene* from = root.scene_;
    Scene& to = from->GetEngine()->SurvivingScene();
    if (from == &to) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& r) { return r.get() == &root; });
    if (it == from->roots_.end()) return;
    // Ownership is taken out first, because erasing a slot that still held the pointer would
    // delete the object.
    std::unique_ptr<Object> moved = std::move(*it);
    from->roots_.erase(it);
    to.roots_.push_back(std::move(moved));
    root.SetSceneRecursive(&to);
}

bool Object::SurvivesSceneChanges() const {
    return scene_ && scene_->SurvivesChanges();
}

Object& Object::Root() {
    Object* at = this;
    while (at->parent_)
        at = at->parent_;
    return *at;
}

std::vector<Object*> Object::Children() const {
    std::vector<Object*> children;
    children.reserve(children_.size());
    for (const auto& child : children_)
        children.push_back(child.get());
    return children;
}

int Object::SiblingIndex() const {
    // With neither parent nor scene, children_ only gives the reference something to bind to; an
    // object is not in its own list, so the result is 0.
    const auto& siblings = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

// The index is the position after the move, because the object is removed before it is inserted:
// in A B C D, moving A to 2 gives B C A D. Out-of-range values are clamped to the ends.
void Object::SetSiblingIndex(int index) {
    auto* siblings = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!siblings) return;
    int current = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    std::unique_ptr<Object> self = std::move((*siblings)[static_cast<std::size_t>(current)]);
    siblings->erase(siblings->begin() + current);
    siblings->insert(siblings->begin() + index, std::move(self));
}

// Empty segments are skipped, so "/A//B" equals "A/B" and an empty path gives this object. Each
// step takes the first child of that name that is not destroyed and never goes back: if only a
// second "A" holds "B", "A/B" is null.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Object* next = nullptr;
        for (const auto& child : at->children_) {
            if (!child->destroyed_ && child->Name() == name) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Object*>(at);
}

// An object does not count as its own child, so SetParent tests that case separately.
bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* at = parent_; at; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

std::string Object::Path() const {
    return parent_ ? parent_->Path() + "/" + Name() : Name();
}

void Object::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->SetSceneRecursive(scene);
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    VELKAR_MISUSE_IF(parent == this || (parent && parent->IsChildOf(*this)),
                     "Object::SetParent: cannot parent '{}' under itself; it stays where it is", Path());
    // Read before relinking, since the world pose is derived through parent_.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();
    Vec3 worldScale = LossyScale();

    OwnedList<Object>* from = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    std::unique_ptr<Object> self;
    if (from) {
        auto it = std::find_if(from->begin(), from->end(), [&](const auto& o) { return o.get() == this; });
        self = std::move(*it);
        from->erase(it);
    } else {
        VELKAR_MISUSE_IF(true, "Object::SetParent: '{}' has no owner to take it from", Path());
    }

    Scene* newScene = parent ? parent->scene_ : scene_;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else if (newScene) {
        newScene->roots_.push_back(std::move(self));
    } else {
        // A root of a stored template has nowhere to go: put it back.
        from->push_back(std::move(self));
        return;
    }
    parent_ = parent;
    // Must be read before SetSceneRecursive, because IsLive depends on scene_.
    bool wasLive = IsLive();
    if (newScene != scene_) SetSceneRecursive(newScene);

    if (keepWorldPose) {
        if (parent) {
            Quat parentRotation = parent->Rotation();
            Vec3 parentScale = parent->LossyScale();
            // Expresses the old world pose in the new parent's space. With an unrotated parent at
            // x = 10 and scale 2, an object at world x = 14 with scale 1 gets local x = 2 and
            // local scale 0.5.
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parentRotation) * worldRotation);
            localScale_ = Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                               parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                               parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local pose is untouched, because the new parent alone changes the world
    // pose.
    MarkPoseDirty();
    if (wasLive || IsLive()) {
        // Comes last, so components told of a change already see the new parent, scene and pose.
        RefreshActivation(parent ? parent->activeInHierarchy_ : true);
    } else {
        activeInHierarchy_ = activeSelf_ && (!parent || parent->activeInHierarchy_);
    }
}

// --- transform

void Object::TellPoseChanged() {
    poseListeners_.ForEach([](PoseListener& listener) { listener.PoseChanged(); });
    for (auto& child : children_)
        child->MarkPoseDirty();
}

unsigned Object::PoseVersion() const {
    return poseVersion_;
}

void Object::AddPoseListener(PoseListener& listener) {
    poseListeners_.Add(listener);
}

void Object::RemovePoseListener(PoseListener& listener) {
    poseListeners_.Remove(listener);
}

Vec3 Object::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}

void Object::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkPoseDirty();
}

void Object::SetLocalRotation(const Quat& rotation) {
    // ComposeTrs turns the quaternion straight into a matrix, which is a pure rotation only at
    // unit length.
    localRotation_ = glm::normalize(rotation);
    MarkPoseDirty();
}

void Object::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

void Object::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkPoseDirty();
}

// Recursion climbs only until it meets a clean ancestor. That relies on each pose change marking
// all descendants, so new code that writes a local pose field must call MarkPoseDirty too. The
// reference is to the cache, whose contents change with the next rebuild.
const glm::mat4x3& Object::World() const {
    if (worldDirty_) {
        Mat4 local = ComposeTrs(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->World() * local : glm::mat4x3(local);
        worldDirty_ = false;
    }
    return world_;
}

Mat4 Object::LocalToWorld() const {
    return Mat4(World());
}

Mat4 Object::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Object::Position() const {
    return World()[3];
}

// Multiplies quaternions up the parents instead of reading the world matrix, whose axes also carry
// scale and possibly shear.
Quat Object::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

Vec3 Object::EulerAngles() const {
    return QuatToEuler(Rotation());
}

// Column lengths are never negative, so a mirrored axis reads as positive.
Vec3 Object::LossyScale() const {
    const glm::mat4x3& m = World();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Object::SetPosition(const Vec3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Object::SetRotation(const Quat& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

void Object::SetEulerAngles(const Vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

// The order is free, since both conversions depend only on the parent. It counts as two pose
// changes, and listeners are told twice.
void Object::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Object::TransformPoint(const Vec3& local) const {
    return World() * Vec4(local, 1.0f);
}

Vec3 Object::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

// Uses rotation alone, so position and scale have no effect and the length is kept.
Vec3 Object::TransformDirection(const Vec3& local) const {
    return Rotation() * local;
}

Vec3 Object::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

Vec3 Object::Forward() const {
    return Rotation() * kForward;
}
Vec3 Object::Right() const {
    return Rotation() * kRight;
}
Vec3 Object::Up() const {
    return Rotation() * kUp;
}

void Object::LookAt(const Vec3& worldTarget, const Vec3& up) {
    Vec3 direction = worldTarget - Position();
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, up));
}

// --- components

Component& Object::AddComponent(const TypeInfo& type) {
    VELKAR_MISUSE_STOP_IF(!type.createComponent,
                          "Object::AddComponent: '{}' on '{}' cannot be made (abstract?)", type.name, Path());
    std::unique_ptr<Component> component = type.createComponent();
    // Both fields are set before Attach, which may activate the component at once.
    component->type_ = &type;
    component->moments_ = type.moments;
    Component& added = *component;
    Attach(std::move(component));
    return added;
}

void Object::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& attached = *component;
    components_.push_back(std::move(component));
    // On an inactive object the component waits until RefreshActivation turns the object on.
    if (IsLive() && activeInHierarchy_) scene_->GetEngine()->ActivateComponent(attached);
}

void Destroy(Object& object) {
    // Tested before the misuse check, so destroying an object twice is a quiet no-op.
    if (object.IsDestroyed()) return;
    VELKAR_MISUSE_IF(!object.IsLive(),
                     "Destroy: '{}' is not in a running scene; only its objects can be destroyed",
                     object.Path());
    object.GetScene()->GetEngine()->QueueDestroy(object);
}

void Destroy(Component& component) {
    Object& object = component.GetObject();
    if (!component.IsAlive()) return;
    VELKAR_MISUSE_IF(
        !object.IsLive(),
        "Destroy: a component of '{}' is not in a running scene; only its objects' can be destroyed",
        object.Path());
    object.GetScene()->GetEngine()->QueueDestroy(component);
}

}  // namespace engine
