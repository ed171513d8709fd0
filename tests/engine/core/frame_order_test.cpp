/*
 * Checks the order of work inside Engine::RunFrame by having a module, a component and a coroutine
 * append names to one shared list, which is then compared with an exact sequence. The list
 * outlives a single frame and a single test, so it is cleared right before the frame being
 * measured. The remaining tests count physics steps against game time and check that module
 * lookups notice modules added later. The engines are built with installModules off and given
 * their modules by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

std::vector<std::string> g_order;

struct PhaseModule : engine::EngineModule {
    void PollInput() override { g_order.push_back("input"); }
    void BeginFrame() override { g_order.push_back("begin"); }
    // Worded differently from the component's "physics step", because both appear in one frame and
    // their relative order is checked.
    void PhysicsStep(float) override { g_order.push_back("world step"); }
    void StepTweens(float, float) override { g_order.push_back("tweens"); }
    void StepAnimation(float) override { g_order.push_back("animation"); }
    void Render() override { g_order.push_back("render"); }
    void EndFrame() override { g_order.push_back("end"); }
};

struct PhaseComponent : engine::Component {
    bool destroyNext = false;
    void OnSceneStart() override { g_order.push_back("scene start"); }
    void OnPhysicsStep() override { g_order.push_back("physics step"); }
    void OnFrame() override { g_order.push_back("frame"); }
    void OnAfterFrame() override { g_order.push_back("after frame"); }
    void OnDestroyed() override { g_order.push_back("destroyed"); }
    // One pass of the loop spans two points of a frame: after OnFrame, and after Render. The first
    // wait comes before the first entry, so starting the routine records nothing by itself.
    engine::Routine Waits() {
        while (true) {
            co_await engine::NextFrame{};
            g_order.push_back("routine");
            co_await engine::EndOfFrame{};
            g_order.push_back("end-of-frame routine");
        }
    }
};

TEST(FrameOrder, OneFrameRunsItsPhasesInTheEngineOrder) {
    engine::Engine engine{{.fixedStep = 1.0 / 60, .installModules = false}};
    engine.AddModule<PhaseModule>();
    engine::Object& object = engine::Object::Create("Phases");
    auto& component = object.AddComponent<PhaseComponent>();
    component.StartRoutine(component.Waits());
    engine.RunFrame();
    g_order.clear();
    engine.RunFrame();
    engine::Destroy(object);  // outside the frame: goes at the end of the next one
    g_order.clear();
    engine.RunFrame();
    // The destroyed component gets no physics, frame or routine entry here; just its OnDestroyed
    // is left, between Render and EndFrame.
    EXPECT_EQ(g_order, (std::vector<std::string>{"input", "begin", "world step", "tweens", "animation",
                                                 "render", "destroyed", "end"}));

    // A full frame with a live component and routine.
    g_order.clear();
    engine::Object& second = engine::Object::Create("Second");
    auto& live = second.AddComponent<PhaseComponent>();
    live.StartRoutine(live.Waits());
    engine.RunFrame();
    // In a component's first frame the world step runs before OnSceneStart, so "physics step" is
    // missing here and first shows up in the next frame.
    EXPECT_EQ(g_order, (std::vector<std::string>{"input", "begin", "world step", "scene start", "frame",
                                                 "routine", "tweens", "animation", "after frame", "render",
                                                 "end-of-frame routine", "end"}));
    g_order.clear();
    engine.RunFrame();
    EXPECT_EQ(g_order, (std::vector<std::string>{"input", "begin", "physics step", "world step", "frame",
                                                 "routine", "tweens", "animation", "after frame", "render",
                                                 "end-of-frame routine", "end"}));
}

TEST(FrameOrder, PhysicsStepsFollowGameTime) {
    engine::Engine engine{{.fixedStep = 1.0 / 30, .installModules = false}};
    struct Counter : engine::EngineModule {
        int steps = 0;
        void PhysicsStep(float) override { ++steps; }
    };
    auto& counter = engine.AddModule<Counter>();
    for (int i = 0; i < 10; ++i)
        engine.RunFrame();
    EXPECT_EQ(counter.steps, 20);  // a 1/30 s frame holds two 1/60 s steps
    // At scale zero frames still run but game time stands still, so the count must stay at 20.
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        engine.RunFrame();
    EXPECT_EQ(counter.steps, 20);
}

// A module looked for before it was added is found once it is (the lookup remembers its answers).
TEST(FrameOrder, AModuleAddedAfterALookupIsFound) {
    engine::Engine engine{{.fixedStep = 1.0 / 60, .installModules = false}};
    struct Late : engine::EngineModule {};
    // These misses have to come first: if a remembered null survived AddModule, the checks below
    // would fail.
    EXPECT_EQ(engine.Module<PhaseModule>(), nullptr);
    EXPECT_EQ(engine.Module<Late>(), nullptr);
    auto& phases = engine.AddModule<PhaseModule>();
    EXPECT_EQ(engine.Module<PhaseModule>(), &phases);
    // Adding one module must not turn the remembered miss for another type into a hit.
    EXPECT_EQ(engine.Module<Late>(), nullptr);
    auto& late = engine.AddModule<Late>();
    EXPECT_EQ(engine.Module<Late>(), &late);
    EXPECT_EQ(engine::Engine::CurrentModule<PhaseModule>(), &phases);
}

}  // namespace
