/*
 * Keeps the list of active particle effects and steps each one. Effects add and remove themselves
 * as they switch on and off, which can happen in the middle of a step.
 */
#include "engine/render/particle_module.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/particle_effect.h"

namespace engine {

namespace {
const bool kParticleModuleRegistered = RegisterModule(
    ParticleModule::kOrder,
    [](Engine&) -> std::unique_ptr<EngineModule> { return std::make_unique<ParticleModule>(); });
}  // namespace

ParticleModule* ParticleModule::Current() {
    return Engine::CurrentModule<ParticleModule>();
}

void ParticleModule::Add(ParticleEffect& effect) {
    // An effect listed twice would be simulated twice per frame.
    for (const auto& known : effects_) {
        if (known.Get() == &effect) return;
    }
    effects_.emplace_back(&effect);
}

void ParticleModule::Remove(ParticleEffect& effect) {
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [&](const Ref<ParticleEffect>& known) { return known.Get() == &effect; }),
                   effects_.end());
}

void ParticleModule::StepAnimation(float frameTime) {
    // A step may start or stop other effects: walk a snapshot.
    const std::vector<Ref<ParticleEffect>> snapshot = effects_;
    for (const auto& ref : snapshot) {
        // The snapshot can still hold effects that an earlier one destroyed or switched off during
        // this walk.
        if (ParticleEffect* effect = ref.Get(); effect && effect->IsActiveAndEnabled())
            effect->Simulate(frameTime);
    }
    // References that no longer resolve are dropped after the walk.
    effects_.erase(
        std::remove_if(effects_.begin(), effects_.end(), [](const Ref<ParticleEffect>& r) { return !r; }),
        effects_.end());
}

}  // namespace engine
