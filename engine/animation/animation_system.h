// engine::AnimationSystem: the animation facility of the running engine (module order 400):
// steps every active, enabled Animator once per frame by the frame's game time.
#pragma once

#include <vector>

#include "engine/core/engine_module.h"

namespace engine {

class Animator;

class AnimationSystem final : public EngineModule {
public:
    // The running engine's system, or null.
    static AnimationSystem* Find();

    void StepAnimation(float frameTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    int AnimatorCount() const { return static_cast<int>(animators_.size()) - holes_; }

private:
    std::vector<Animator*> animators_;
    int holes_ = 0;
    int iterating_ = 0;
};

}  // namespace engine
