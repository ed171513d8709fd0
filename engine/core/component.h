// engine::Component: the base of everything attached to an object. The engine calls the
// moments below, only while the component's object is active in the hierarchy of a loaded
// scene (and the component is enabled, except for OnCreate):
//  OnCreate       once, the first time the object is active (at once when the component is
//                 added to, or created with, an active object)
//  OnActivated    after OnCreate, and each time the object becomes active or the component
//                 is enabled again
//  OnSceneStart   once, before the component's first frame
//  OnPhysicsStep  every fixed physics step of game time
//  OnFrame        every frame
//  OnAfterFrame   every frame, after every frame's updates
//  OnDeactivated  when the object leaves the active hierarchy, the component is disabled,
//                 or before OnDestroyed
//  OnDestroyed    at the end of the frame in which the component or its object was destroyed
//  OnTriggerEnter when another collider starts touching a trigger volume of this object
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class Collider;
struct TypeInfo;

namespace moment {
inline constexpr std::uint8_t kFrame = 1;
inline constexpr std::uint8_t kAfterFrame = 2;
inline constexpr std::uint8_t kPhysicsStep = 4;
inline constexpr std::uint8_t kSceneStart = 8;
inline constexpr std::uint8_t kTrigger = 16;
}  // namespace moment

class Component : public Lifetimed {
public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *object_; }
    const TypeInfo* Type() const { return type_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy of a loaded scene, and not destroyed.
    bool IsActiveAndEnabled() const;

    virtual void OnCreate() {}
    virtual void OnSceneStart() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    // Runs the routine's first step at once; it then resumes from the frame loop until it
    // ends, is stopped, or this component is destroyed, disabled or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

private:
    friend class Object;
    friend class Engine;
    friend class ObjectTree;
    friend class ObjectCopier;
    template <class T>
    friend constexpr std::uint8_t MomentMaskOf();

    // The flags first: they fill the room the lifetime base leaves at its end.
    std::uint8_t moments_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activated_ = false;  // OnActivated ran and OnDeactivated has not yet
    bool destroyed_ = false;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    int listSlot_[4] = {-1, -1, -1, -1};  // positions in the engine's per-moment lists
    // Made by the first routine started: most components never start one.
    std::unique_ptr<std::vector<RoutineHandle>> routines_;
};

namespace detail {
// What a cast from Component to a target type gives is the same for every component of one
// registered type (its exact class): no, or yes at one offset. It is kept with the type, by
// the target's number, so a lookup by type costs two reads instead of a cast, which walks the
// class tree and, across the game's libraries, compares type names as text (a third of a
// frame went there, looking up the interface's and the bot's components).
inline constexpr std::int32_t kCastUnknown = INT32_MIN;
inline constexpr std::int32_t kCastFails = INT32_MIN + 1;
int NewCastTarget();
std::int32_t& CastOffset(const TypeInfo& type, int target);
}  // namespace detail

// The component as a T (a class derived from Component or an interface it implements), or
// null; the same answer as dynamic_cast.
template <class T>
T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    const TypeInfo* type = component->Type();
    if (!type) return dynamic_cast<T*>(component);
    static const int target = detail::NewCastTarget();
    char* at = reinterpret_cast<char*>(component);
    std::int32_t& offset = detail::CastOffset(*type, target);
    if (offset == detail::kCastUnknown) {
        T* cast = dynamic_cast<T*>(component);
        offset =
            cast ? static_cast<std::int32_t>(reinterpret_cast<const char*>(cast) - at) : detail::kCastFails;
        return cast;
    }
    return offset == detail::kCastFails ? nullptr : reinterpret_cast<T*>(at + offset);
}
template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<T>(const_cast<Component*>(component));
}

// Which moments a component type overrides, so the frame loop visits only those.
template <class T>
constexpr std::uint8_t MomentMaskOf() {
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= moment::kFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>)
        mask |= moment::kAfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        mask |= moment::kPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnSceneStart), void (Component::*)()>)
        mask |= moment::kSceneStart;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>) {
        mask |= moment::kTrigger;
    }
    return mask;
}

}  // namespace engine
