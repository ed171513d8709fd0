/*
 * Switches a component on and off, tracks the routines it started and backs ComponentCast with a
 * table per type. A change of the enabled flag reaches the engine only on a live, active object;
 * otherwise just the flag changes.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

Component::~Component() = default;

namespace detail {

int NewCastTarget() {
    static int targets = 0;
    return targets++;
}

// Asking for target 5 of an empty table makes six entries, all kCastUnknown. The reference holds
// only until the table next grows.
std::int32_t& CastOffset(const TypeInfo& type, int target) {
    const auto index = static_cast<std::size_t>(target);
    if (type.castOffsets.size() <= index) type.castOffsets.resize(index + 1, kCastUnknown);
    return type.castOffsets[index];
}

}  // namespace detail

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the engine is called, so code run by the switch already sees the new state.
    enabled_ = enabled;
    if (!object_ || !object_->IsLive() || !object_->ActiveInHierarchy() || destroyed_) return;
    Engine* engine = object_->GetScene()->GetEngine();
    if (enabled) {
        engine->ActivateComponent(*this);
    } else {
        engine->DeactivateComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->IsLive() && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    RoutineHandle handle = Engine::Current().Routines().Start(std::move(routine), this);
    if (handle.IsRunning()) {
        if (!routines_) routines_ = std::make_unique<std::vector<RoutineHandle>>();
        // Ended routines are dropped here, at the next start, so the list does not grow with each
        // one ever run.
        std::erase_if(*routines_, [](const RoutineHandle& h) { return !h.IsRunning(); });
        routines_->push_back(handle);
    }
    return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (!Engine::HasCurrent()) return;
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (!Engine::HasCurrent()) return;
    if (!routines_) return;
    std::vector<RoutineHandle> handles;
    // Emptied before the first stop, so a routine started meanwhile joins the member list, not the
    // one being walked.
    handles.swap(*routines_);
    for (const RoutineHandle& handle : handles)
        Engine::Current().Routines().Stop(handle);
}

}  // namespace engine
