// engine::ParticleEffect: sparks, splashes and confetti, simulated on the CPU in game time
// (slow motion slows them; time scale 0 freezes them) by the particle module.
//
// One play runs a timeline of `duration` seconds (looping ones start it again): bursts emit
// their count when the timeline passes their time (a burst at 0 on Play itself), and
// `rateOverTime` emits steadily. Each particle leaves the emitter's position (within
// `shapeRadius`) in a direction at most `spreadAngle` degrees off the emitter's up (+Y; 180
// = every direction), with a speed, lifetime, size and colour drawn from the start ranges;
// gravity pulls it down, and its size and colour follow the over-life ranges from birth to
// death. World-space particles stay where they were emitted when the emitter moves.
//
// Detaching: an effect on a child (a crystal's pick-up sparkle) can be moved out from under
// its parent with Detach(); it keeps its world pose and plays on after the parent is gone.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

struct ParticleBurst {
    VELKAR_REFLECTED(ParticleBurst);

public:
    float time = 0.0f;  // seconds into the timeline
    int count = 10;
};

enum class SimulationSpace { Local, World };

struct Particle {
    Vec3 position{0.0f};  // world space, or the emitter's local space for Local effects
    Vec3 velocity{0.0f};  // metres per second, same space
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;  // at birth, metres
    float rotation = 0.0f;
    float angularSpeed = 0.0f;  // degrees per second
    Color color = Color::White();

    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleEffect final : public Component {
    VELKAR_REFLECTED(ParticleEffect);

public:
    float duration = 1.0f;  // seconds of one timeline
    bool looping = false;
    bool playOnAwake = true;         // play each time the object becomes active
    Vec2 startLifetime{1.0f, 1.0f};  // seconds, drawn between the two
    Vec2 startSpeed{3.0f, 5.0f};     // metres per second
    Vec2 startSize{0.2f, 0.3f};      // metres
    Vec2 startRotation{0.0f, 0.0f};  // degrees
    Vec2 angularSpeed{0.0f, 0.0f};   // degrees per second
    Color startColor = Color::White();
    // When not empty, each particle takes one of these instead of startColor.
    std::vector<Color> randomColors;
    float gravity = 1.0f;  // multiples of the world's 9.81 m/s² downward
    float spreadAngle = 30.0f;
    float shapeRadius = 0.0f;
    float rateOverTime = 0.0f;  // particles per second
    std::vector<ParticleBurst> bursts{ParticleBurst{}};
    // Multipliers of the start size and the start colour at birth and at death.
    Vec2 sizeOverLife{1.0f, 1.0f};
    Color colorOverLifeStart = Color::White();
    Color colorOverLifeEnd = Color::White();
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::World;
    // How each particle is drawn: a camera-facing square of its size when `mesh` is empty,
    // else that mesh scaled by its size (confetti pieces, gem shards).
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;

    // Starts the timeline from its beginning (also when playing: every call gets its
    // bursts) on this effect and on the effects below it.
    void Play();
    // Stops emitting on this effect and the ones below it; with `clear`, living particles
    // vanish too, else they live out their lifetime.
    void Stop(bool clear = false);
    // From Play until Stop, or until the timeline has ended and its last particle died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    void Clear() { particles_.clear(); }

    // Moves the effect's object to the root of its scene at its current world pose.
    void Detach();

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current timeline.
    float Time() const { return time_; }

    // One simulation step of `seconds` of game time (the particle module calls it).
    void Simulate(float seconds);
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;
    // A particle's position in world space.
    Vec3 WorldPosition(const Particle& particle) const;

    void OnActivated() override;
    void OnDeactivated() override;

    static constexpr float kGravity = 9.81f;

private:
    void PlaySelf();
    void StopSelf(bool clear);
    void EmitOne();

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float rateDebt_ = 0.0f;  // fractional particles owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
