/*
 * Simulates one emitter's particles on the CPU. Activation registers the effect with the particle
 * module, whose step calls Simulate; that call first ages and moves the living particles, then
 * advances the timeline, which hands counts to Emit. Play and Stop walk the object's subtree and
 * act on each effect through PlaySelf and StopSelf. The playing and emitting flags are separate
 * because particles can outlive emission.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/render/particle_module.h"

namespace engine {

VELKAR_REFLECT(engine::ParticleBurst) {
    type.Field<&ParticleBurst::time>().Field<&ParticleBurst::count>();
}

VELKAR_ENUM(engine::SimulationSpace,
            {{"Local", engine::SimulationSpace::Local}, {"World", engine::SimulationSpace::World}});

// The run state (particles, timeline position, rate debt and the two flags) is not registered
// here; only settings and the two operations are.
VELKAR_REFLECT(engine::ParticleEffect) {
    type.Field<&ParticleEffect::duration>()
        .Field<&ParticleEffect::looping>()
        .Field<&ParticleEffect::playOnAwake>()
        .Field<&ParticleEffect::startLifetime>()
        .Field<&ParticleEffect::startSpeed>()
        .Field<&ParticleEffect::startSize>()
        .Field<&ParticleEffect::startRotation>()
        .Field<&ParticleEffect::angularSpeed>()
        .Field<&ParticleEffect::startColor>()
        .Field<&ParticleEffect::randomColors>()
        .Field<&ParticleEffect::gravity>()
        .Field<&ParticleEffect::spreadAngle>()
        .Field<&ParticleEffect::shapeRadius>()
        .Field<&ParticleEffect::rateOverTime>()
        .Field<&ParticleEffect::bursts>()
        .Field<&ParticleEffect::sizeOverLife>()
        .Field<&ParticleEffect::colorOverLifeStart>()
        .Field<&ParticleEffect::colorOverLifeEnd>()
        .Field<&ParticleEffect::maxParticles>()
        .Field<&ParticleEffect::simulationSpace>()
        .Field<&ParticleEffect::material>()
        .Field<&ParticleEffect::mesh>()
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop);
}

namespace {
// The ends may come in either order: (5, 3) draws from the same range as (3, 5). Equal ends return
// at once without drawing a random number.
float Between(const Vec2& range) {
    const float low = std::min(range.x, range.y);
    const float high = std::max(range.x, range.y);
    return low == high ? low : Random::Range(low, high);
}
}  // namespace

// Registration comes before playing, and without a running module the effect still emits but no
// module steps it.
void ParticleEffect::OnActivated() {
    if (ParticleModule* module = ParticleModule::Current()) module->Add(*this);
    if (playOnAwake) PlaySelf();
}

void ParticleEffect::OnDeactivated() {
    // An effect switched off vanishes with its object; switched on again it starts anew.
    StopSelf(true);
    if (ParticleModule* module = ParticleModule::Current()) module->Remove(*this);
}

void ParticleEffect::Play() {
    // An effect whose object is switched off shows nothing; it plays when switched on.
    for (ParticleEffect* effect : GetObject().GetComponentsInChildren<ParticleEffect>(false)) {
        // PlaySelf, not Play: Play would walk each child's subtree again, and deeper effects would
        // emit their starting bursts more than once.
        if (effect->IsActiveAndEnabled()) effect->PlaySelf();
    }
}

void ParticleEffect::Stop(bool clear) {
    for (ParticleEffect* effect : GetObject().GetComponentsInChildren<ParticleEffect>(true))
        effect->StopSelf(clear);
}

// Restarts the timeline but leaves living particles alone, so a second Play adds its bursts to
// what is still in the air, up to maxParticles.
void ParticleEffect::PlaySelf() {
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    rateDebt_ = 0.0f;
    // Bursts at 0 must go out here, because Simulate picks only bursts strictly later than where
    // its step begins.
    for (const ParticleBurst& burst : bursts) {
        if (burst.time <= 0.0f) Emit(burst.count);
    }
}

// Without clear, the remaining particles still age and move, since that half of Simulate does not
// look at the flags.
void ParticleEffect::StopSelf(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::Detach() {
    GetObject().SetParent(nullptr, true);
}

// What does not fit is dropped, not postponed: with 995 alive and a maximum of 1000, a count of 10
// emits 5. A negative maximum counts as 0.
void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i)
        EmitOne();
}

void ParticleEffect::EmitOne() {
    Particle particle;
    // A direction within the cone around up: uniform over the cap's area.
    const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    // Equal slices of a sphere's height have equal area, so the height is drawn evenly between 1
    // and cos(spread). At 90 degrees a draw of 0.25 gives about 0.75.
    const float cosTheta = 1.0f - Random::Range(0.0f, 1.0f) * (1.0f - std::cos(spread));
    // Rounding could push the difference just below zero, and its square root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::radians(Random::Range(0.0f, 360.0f));
    Vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
        const Vec3 r(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        // The cube root keeps particles from crowding the centre: half the draws land beyond about
        // 0.79 of the radius. A vector too short to normalize is replaced by up.
        offset = (glm::dot(r, r) > 1e-8f ? glm::normalize(r) : kUp) * shapeRadius *
                 std::cbrt(Random::Range(0.0f, 1.0f));
    }
    const float speed = Between(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        const Object& object = GetObject();
        particle.position = object.TransformPoint(offset);
        // The direction is turned by the rotation alone and brought back to length one, so speed
        // keeps its meaning in metres per second.
        particle.velocity = glm::normalize(object.Rotation() * direction) * speed;
    } else {
        particle.position = offset;
        particle.velocity = direction * speed;
    }
    // The floor keeps the divisor of the normalized age positive even when the range is zero or
    // negative.
    particle.lifetime = std::max(1e-3f, Between(startLifetime));
    particle.size = Between(startSize);
    particle.rotation = Between(startRotation);
    particle.angularSpeed = Between(angularSpeed);
    particle.color =
        randomColors.empty()
            ? startColor
            : randomColors[static_cast<std::size_t>(Random::Index(static_cast<int>(randomColors.size())))];
    particles_.push_back(particle);
}

void ParticleEffect::Simulate(float seconds) {
    // A frozen clock changes nothing, not even the playing flag.
    if (seconds <= 0.0f) return;

    // Age and move what lives; the dead leave.
    Vec3 pull(0.0f, -kGravity * gravity, 0.0f);
    // Local velocities live in the emitter's space, so gravity is turned into it; otherwise a
    // tilted emitter's particles would fall sideways.
    if (simulationSpace == SimulationSpace::Local) pull = GetObject().InverseTransformDirection(pull);
    // Survivors are packed to the front in their old order. The write position never passes the
    // read position, so no unread particle is overwritten; if the second of three dies, the third
    // moves into its slot.
    std::size_t alive = 0;
    for (Particle& particle : particles_) {
        particle.age += seconds;
        if (particle.age >= particle.lifetime) continue;
        // Velocity is updated first, so the position moves with the new velocity.
        particle.velocity += pull * seconds;
        particle.position += particle.velocity * seconds;
        particle.rotation += particle.angularSpeed * seconds;
        particles_[alive++] = particle;
    }
    particles_.resize(alive);

    // Then the timeline: bursts it passes and the steady rate, born where the emitter is now.
    if (emitting_) {
        // The floor makes every full loop use up some time; a zero duration on a looping effect
        // would otherwise never leave the loop below.
        const float span = std::max(duration, 1e-3f);
        float from = time_;
        float remaining = seconds;
        // One pass covers the step up to the timeline's end. With a duration of 1, a time of 0.9
        // and a step of 0.25, the first pass covers 0.9 to 1, and a looping effect then covers 0
        // to 0.15.
        while (emitting_) {
            const bool reachesEnd = from + remaining >= span;
            const float to = reachesEnd ? span : from + remaining;
            for (const ParticleBurst& burst : bursts) {
                // Open at the start and closed at the end, so a burst on the border between two
                // steps fires once. A burst later than the duration is not reached.
                if (burst.time > from && burst.time <= to) Emit(burst.count);
            }
            // The fraction is carried over: at 40 per second and steps of 0.02, the first step
            // owes 0.8 and emits none, the second owes 1.6, emits 1 and keeps 0.6.
            rateDebt_ += rateOverTime * (to - from);
            const int owed = static_cast<int>(rateDebt_);
            rateDebt_ -= static_cast<float>(owed);
            Emit(owed);
            if (!reachesEnd) {
                from = to;
                break;
            }
            remaining -= span - from;
            if (!looping) {
                emitting_ = false;
                from = span;
                break;
            }
            // A burst at 0 belongs to the start of every loop.
            from = 0.0f;
            for (const ParticleBurst& burst : bursts) {
                if (burst.time <= 0.0f) Emit(burst.count);
            }
            if (remaining <= 0.0f) break;
        }
        time_ = from;
    }
    // After a natural end the effect counts as playing until its last particle dies.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleEffect::SizeOf(const Particle& particle) const {
    const float t = std::clamp(particle.NormalizedAge(), 0.0f, 1.0f);
    // Linear from birth to death: a size of 0.2 with multipliers 1 and 0 is 0.1 at half its life.
    return particle.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * t);
}

Color ParticleEffect::ColorOf(const Particle& particle) const {
    const float t = std::clamp(particle.NormalizedAge(), 0.0f, 1.0f);
    return particle.color * Lerp(colorOverLifeStart, colorOverLifeEnd, t);
}

Vec3 ParticleEffect::WorldPosition(const Particle& particle) const {
    if (simulationSpace == SimulationSpace::World) return particle.position;
    // Transformed when asked, so local particles follow the emitter as it moves.
    return GetObject().TransformPoint(particle.position);
}

}  // namespace engine
