#include "appcore/foundation/frame_helpers.h"

#include "appcore/foundation/service_instance.h"

#include <type_traits>

#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::FrameHelpers) {}

namespace AppCore {

namespace {
engine::Ref<FrameHelpers> g_frameHelpers;

// The events hide the moments' names; the engine's moment mask must still count the relay's
// overrides, which it does because these names no longer read as Component's own.
using Untouched = void (engine::Component::*)();
static_assert(!std::is_same_v<decltype(&FrameHelpers::OnFrame), Untouched>);
static_assert(!std::is_same_v<decltype(&FrameHelpers::OnAfterFrame), Untouched>);
static_assert(!std::is_same_v<decltype(&FrameHelpers::OnPhysicsStep), Untouched>);
}  // namespace

FrameHelpers* FrameHelpers::Instance() {
    return g_frameHelpers.Get();
}

void FrameHelpers::OnCreate() {
    if (!ClaimServiceInstance(g_frameHelpers, this, *this, Newcomer::DeactivateThenDestroy)) return;
}

engine::RoutineHandle FrameHelpers::StartRoutine(engine::Routine routine) {
    return Component::StartRoutine(std::move(routine));
}

void FrameHelpers::StopRoutine(const engine::RoutineHandle& handle) {
    Component::StopRoutine(handle);
}

}  // namespace AppCore
