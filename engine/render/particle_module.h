// engine::ParticleModule: steps every active particle effect once a frame, by the frame's
// game time, after the animation step (so effects follow the poses animation gave them).
#pragma once

#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/ref.h"

namespace engine {

class ParticleEffect;

class ParticleModule final : public EngineModule {
public:
    static constexpr int kOrder = 450;

    void StepAnimation(float frameTime) override;

    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    // Active effects, for the renderer.
    const std::vector<Ref<ParticleEffect>>& Effects() const { return effects_; }
    // The running engine's particle module, or null.
    static ParticleModule* Current();

private:
    std::vector<Ref<ParticleEffect>> effects_;
};

}  // namespace engine
