/*
 * Keeps the list of active animators and steps them once per frame. Each animator holds its own
 * index in that list, so it leaves without a search. Leaving only empties the slot; the holes are
 * closed after stepping, when no loop runs over the list.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace engine {

namespace {
const bool kRegistered = RegisterModule(
    400, [](Engine&) -> std::unique_ptr<EngineModule> { return std::make_unique<AnimationSystem>(); });
}  // namespace

AnimationSystem* AnimationSystem::Find() {
    (void)kRegistered;
    return Engine::CurrentModule<AnimationSystem>();
}

void AnimationSystem::StepAnimation(float frameTime) {
    // Animators added by a keyed event wait for the next frame; removed ones leave holes.
    ++iterating_;
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index, since an Add from an event handler may reallocate the list.
        if (Animator* animator = animators_[i]) animator->Step(frameTime);
    }
    --iterating_;
    if (holes_ > 0 && iterating_ == 0) {
        std::size_t write = 0;
        for (Animator* animator : animators_) {
            if (!animator) continue;
            // Renumbered with the move, or a later Remove would empty another animator's slot.
            animator->systemSlot_ = static_cast<int>(write);
            animators_[write++] = animator;
        }
        animators_.resize(write);
        holes_ = 0;
    }
}

void AnimationSystem::Add(Animator& animator) {
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    if (animator.systemSlot_ < 0) return;
    animators_[static_cast<std::size_t>(animator.systemSlot_)] = nullptr;
    animator.systemSlot_ = -1;
    ++holes_;
}

}  // namespace engine
