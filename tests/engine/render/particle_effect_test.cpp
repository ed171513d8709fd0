/*
 * Drives particle effects through a real engine, frame by frame, and checks how many particles
 * live, where they are and how they look. The fixture owns the engine and prepares a stopped
 * effect with a single burst; a test then adjusts its fields, calls Play, advances a counted
 * number of frames and reads the particles back. Expected values come from counting frames at
 * sixty per second of game time, so the fixed step is what makes them repeatable. The time scale
 * is set through static calls rather than on the fixture's engine, so tests that change it put it
 * back to 1.
 */
#include "engine/render/particle_effect.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "support/fixed_step_options.h"

namespace {

using engine::Object;
using engine::ParticleEffect;

// GoogleTest constructs a new fixture for each test, so objects and effects from one test do not
// meet another's engine.
class ParticleEffectTest : public ::testing::Test {
protected:
    engine::Engine engine{velkar_test::FixedStepOptions()};

    // Returns the effect stopped and empty, so the caller can still change fields before Play.
    // Equal lifetime bounds leave no randomness in when particles die, and a burst at time 0 is
    // emitted inside Play itself, so counts can be checked before a frame has run.
    ParticleEffect& MakeBurst(Object& object, int count, float lifetime) {
        auto& effect = object.AddComponent<ParticleEffect>();
        effect.playOnAwake = false;
        effect.bursts = {{.time = 0.0f, .count = count}};
        effect.startLifetime = {lifetime, lifetime};
        effect.duration = 0.1f;
        effect.Stop(true);  // added to an active object, it played its default burst at once
        return effect;
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.RunFrame();
    }
};

TEST_F(ParticleEffectTest, BurstEmitsItsCountAndDiesAfterItsLifetime) {
    struct Case {
        int count;
        float lifetime;  // seconds
        float timeScale;
    };
    for (const Case& c : {Case{12, 0.5f, 1.0f}, Case{40, 1.0f, 1.0f}, Case{5, 0.5f, 0.5f}}) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " particles, " << c.lifetime << " s, scale " << c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        Object& object = Object::Create("Splash");
        ParticleEffect& effect = MakeBurst(object, c.count, c.lifetime);
        effect.Play();
        EXPECT_EQ(effect.ParticleCount(), c.count);
        EXPECT_TRUE(effect.IsPlaying());

        // Game time: at a lower time scale the same lifetime takes more frames.
        const int lifeFrames = static_cast<int>(c.lifetime / c.timeScale * 60.0f + 0.5f);
        // Checks just either side of the death: 0.5 s at scale 1 is 30 frames, so the particles
        // must live at frame 28 and be gone at 31. At scale 0.5 the same lifetime takes 60 frames,
        // checked at 58 and 61.
        RunFrames(lifeFrames - 2);
        EXPECT_EQ(effect.ParticleCount(), c.count) << "particles died early";
        EXPECT_TRUE(effect.IsPlaying());
        RunFrames(3);
        EXPECT_EQ(effect.ParticleCount(), 0);
        EXPECT_FALSE(effect.IsPlaying());
        RunFrames(30);
        EXPECT_EQ(effect.ParticleCount(), 0) << "a finished burst emitted again";
        engine::Destroy(object);
        engine.RunFrame();
    }
    // The last case leaves the scale at 0.5.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ParticleEffectTest, TimeScaleZeroFreezesParticles) {
    Object& object = Object::Create("Splash");
    ParticleEffect& effect = MakeBurst(object, 3, 0.2f);
    effect.Play();
    engine::Time::SetTimeScale(0.0f);
    const engine::Vec3 before = effect.Particles()[0].position;
    // Two seconds of frames, ten times the lifetime, so particles ageing by real time would be
    // long dead.
    RunFrames(120);
    ASSERT_EQ(effect.ParticleCount(), 3);
    EXPECT_EQ(effect.Particles()[0].position, before);
    engine::Time::SetTimeScale(1.0f);
    // 15 frames are 0.25 s, just past the 0.2 s lifetime: ageing resumes once the scale is back.
    RunFrames(15);
    EXPECT_EQ(effect.ParticleCount(), 0);
}

TEST_F(ParticleEffectTest, ParticlesFlyWithinTheSpreadAndFallWithGravity) {
    Object& object = Object::Create("Fountain");
    object.SetPosition({1.0f, 2.0f, 3.0f});
    ParticleEffect& effect = MakeBurst(object, 200, 5.0f);
    effect.spreadAngle = 20.0f;
    effect.startSpeed = {4.0f, 4.0f};
    effect.gravity = 1.0f;
    effect.Play();
    // Read before any frame runs, while gravity has not yet changed the launch velocities.
    for (const engine::Particle& p : effect.Particles()) {
        EXPECT_EQ(p.position, engine::Vec3(1.0f, 2.0f, 3.0f));
        const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), engine::kUp)));
        // The extra 0.01 degree absorbs rounding in the dot product and acos.
        EXPECT_LE(angle, 20.01f);
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
    }
    const float vy = effect.Particles()[0].velocity.y;
    RunFrames(30);
    // 30 frames are half a second, so at gravity 1 the vertical speed drops by half of kGravity.
    // The 5 s lifetime keeps the first particle the same one throughout.
    EXPECT_NEAR(effect.Particles()[0].velocity.y, vy - ParticleEffect::kGravity * 0.5f, 1e-3f);
}

TEST_F(ParticleEffectTest, SizeAndColourFollowTheirLifeRanges) {
    Object& object = Object::Create("Fade");
    ParticleEffect& effect = MakeBurst(object, 1, 1.0f);
    effect.startSize = {2.0f, 2.0f};
    effect.sizeOverLife = {1.0f, 0.0f};
    effect.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    effect.colorOverLifeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    effect.Play();
    RunFrames(30);  // half its life
    const engine::Particle& p = effect.Particles().at(0);
    EXPECT_NEAR(effect.SizeOf(p), 1.0f, 1e-4f);
    const engine::Color c = effect.ColorOf(p);
    // Green tells multiplying from blending: the start colour's 0.5 times an over-life factor of 1
    // stays 0.5, while a blend from the start colour to the end colour would give 0.75.
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST_F(ParticleEffectTest, RateAndLoopingBurstsKeepEmitting) {
    Object& object = Object::Create("Fountain");
    // A 10 s lifetime outlasts the whole test, so the living count equals the number emitted.
    ParticleEffect& effect = MakeBurst(object, 5, 10.0f);
    effect.looping = true;
    effect.duration = 0.5f;
    effect.rateOverTime = 20.0f;
    effect.Play();
    RunFrames(45);  // 0.75 s: bursts at 0 and 0.5, about 15 from the rate
    const int emitted = effect.ParticleCount();
    // The fifteenth particle of the rate falls due right at 0.75 s, so rounding may leave it for
    // the next frame.
    EXPECT_GE(emitted, 10 + 14);
    EXPECT_LE(emitted, 10 + 15);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
    RunFrames(30);
    EXPECT_EQ(effect.ParticleCount(), emitted) << "stopping keeps the living particles and emits no more";
    effect.Stop(true);
    EXPECT_EQ(effect.ParticleCount(), 0);
}

TEST_F(ParticleEffectTest, PlayingAgainGivesAnotherBurstAndPlaysChildEffects) {
    Object& parent = Object::Create("Kill");
    Object& child = Object::Create("Sparks", parent);
    ParticleEffect& own = MakeBurst(parent, 4, 1.0f);
    ParticleEffect& below = MakeBurst(child, 6, 1.0f);
    own.Play();
    RunFrames(5);
    own.Play();
    EXPECT_EQ(own.ParticleCount(), 8);
    // The child was never played directly: both bursts of 6 came from the parent's Play. Five
    // frames are far short of the 1 s lifetime, so the first bursts still count.
    EXPECT_EQ(below.ParticleCount(), 12);
    own.Stop(true);
    EXPECT_EQ(below.ParticleCount(), 0);
}

TEST_F(ParticleEffectTest, PlayOnAwakePlaysOnEachActivationAndSwitchingOffClears) {
    Object& confetti = Object::Create("Confetti");
    // Switched off before the component is added, so the burst can be set before anything plays.
    // MakeBurst would not do here, as it turns playOnAwake off.
    confetti.SetActive(false);
    auto& effect = confetti.AddComponent<ParticleEffect>();
    effect.bursts = {{.time = 0.0f, .count = 7}};
    EXPECT_EQ(effect.ParticleCount(), 0);
    effect.Play();
    EXPECT_EQ(effect.ParticleCount(), 0) << "an effect switched off does not play";
    confetti.SetActive(true);
    EXPECT_EQ(effect.ParticleCount(), 7);
    confetti.SetActive(false);
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleEffectTest, DetachedChildStaysAtItsWorldPoseAndOutlivesItsParent) {
    Object& crystal = Object::Create("Crystal");
    crystal.SetPosition({0.0f, 1.0f, 10.0f});
    crystal.SetEulerAngles({0.0f, 90.0f, 0.0f});
    Object& sparkleObject = Object::Create("PickUp", crystal);
    sparkleObject.SetLocalPosition({0.0f, 0.5f, 2.0f});
    ParticleEffect& sparkle = MakeBurst(sparkleObject, 10, 1.0f);
    const engine::Vec3 worldPosition = sparkleObject.Position();
    const engine::Quat worldRotation = sparkleObject.Rotation();

    // Must come before the parent is destroyed, or the child would go with it.
    sparkle.Detach();
    sparkle.Play();
    engine::Destroy(crystal);
    RunFrames(2);

    engine::Ref<ParticleEffect> alive(&sparkle);
    ASSERT_TRUE(alive);
    EXPECT_EQ(sparkleObject.Parent(), nullptr);
    EXPECT_NEAR(glm::distance(sparkleObject.Position(), worldPosition), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(sparkleObject.Rotation(), worldRotation)), 1.0f, 1e-5f);
    EXPECT_EQ(sparkle.ParticleCount(), 10);
    EXPECT_TRUE(sparkle.IsPlaying());
}

TEST_F(ParticleEffectTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    Object& object = Object::Create("Trail");
    ParticleEffect& world = MakeBurst(object, 1, 5.0f);
    // With no speed or gravity, only the emitter's move after Play can separate the two results.
    world.startSpeed = {0.0f, 0.0f};
    world.gravity = 0.0f;
    Object& other = Object::Create("Aura");
    ParticleEffect& local = MakeBurst(other, 1, 5.0f);
    local.startSpeed = {0.0f, 0.0f};
    local.gravity = 0.0f;
    local.simulationSpace = engine::SimulationSpace::Local;
    world.Play();
    local.Play();
    object.SetPosition({5.0f, 0.0f, 0.0f});
    other.SetPosition({5.0f, 0.0f, 0.0f});
    RunFrames(3);
    EXPECT_EQ(world.WorldPosition(world.Particles()[0]), engine::Vec3(0.0f));
    EXPECT_EQ(local.WorldPosition(local.Particles()[0]), engine::Vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(ParticleEffectTest, MaxParticlesCapsEmission) {
    Object& object = Object::Create("Capped");
    // The burst asks for ten times the cap; the surplus is dropped.
    ParticleEffect& effect = MakeBurst(object, 500, 1.0f);
    effect.maxParticles = 50;
    effect.Play();
    EXPECT_EQ(effect.ParticleCount(), 50);
}

}  // namespace
