#include "appcore/foundation/frame_helpers.h"

#include "appcore/foundation/service_instance.h"

#include <cstdint>
#include <type_traits>

#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::FrameHelpers) {}

namespace AppCore {

namespace {
engine::Ref<FrameHelpers> g_frameHelpers;

// The events take the moments' names, which hides them from the engine's check for
// overridden moments; the relay's overrides must still put the hub on the engine's frame,
// after-frame and physics-step lists, and are what raise the events.
static_assert(std::is_base_of_v<FrameMomentsRelay, FrameHelpers>);
constexpr std::uint8_t kRelayedMoments =
    engine::moment::kFrame | engine::moment::kAfterFrame | engine::moment::kPhysicsStep;
static_assert((engine::MomentMaskOf<FrameHelpers>() & kRelayedMoments) == kRelayedMoments);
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
