/*
 * Runs a real engine frame by frame to check when the hub raises its events, that its routines
 * outlast a scene change, and that only the first hub stays in place. Subscribers push words into
 * one shared list, so the order across the events is tested as well as their number. The last test
 * loads two scenes in turn to see which objects live on.
 */
#include "appcore/foundation/frame_helpers.h"

#include <gtest/gtest.h>

#include "appcore/foundation/persist_across_scenes.h"
#include "content_folder.h"
#include "engine/core/engine.h"

namespace AppCore {
namespace {

TEST(FrameHelpers, RaisesItsEventsAtTheirMomentsAndKeepsRoutinesAcrossScenes) {
    testing::ContentFolder content;
    content.Scene("Level");
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    engine::Object::Create("FrameHelpers").AddComponent<FrameHelpers>();
    FrameHelpers* hub = FrameHelpers::Instance();
    ASSERT_NE(hub, nullptr);

    std::vector<std::string> moments;
    hub->OnFrame.Subscribe(&moments, [&] { moments.push_back("frame"); });
    hub->OnAfterFrame.Subscribe(&moments, [&] { moments.push_back("after"); });
    hub->OnPhysicsStep.Subscribe(&moments, [&] { moments.push_back("physics"); });
    int ticks = 0;
    // The coroutine reads its captures from this closure, so the closure needs a name and must
    // live as long as the routine runs.
    auto counter = [&]() -> engine::Routine {
        while (true) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    };
    engine::RoutineHandle handle = hub->StartRoutine(counter());
    engine.RunFrame();
    engine.RunFrame();
    // A new component joins the physics steps from its second frame, once it has started.
    EXPECT_EQ(moments, (std::vector<std::string>{"frame", "after", "physics", "frame", "after"}));

    engine.LoadScene("Level");
    engine.RunFrame();
    // Three frames give four ticks: one run when the routine starts, then one for each frame, the
    // one after the scene change included.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(handle.IsRunning());
    hub->StopRoutine(handle);
    engine.RunFrame();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(FrameHelpers::Instance(), hub);
}

TEST(FrameHelpers, ASecondHubIsDeactivatedAndDestroyed) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    engine::Object::Create("FrameHelpers").AddComponent<FrameHelpers>();
    FrameHelpers* first = FrameHelpers::Instance();
    engine::Object& second = engine::Object::Create("FrameHelpers 2");
    second.AddComponent<FrameHelpers>();
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(FrameHelpers::Instance(), first);
}

TEST(PersistAcrossScenes, ItsObjectOutlivesItsScene) {
    testing::ContentFolder content;
    // Passer lacks the component and acts as the control: it must vanish when Level replaces this
    // scene.
    content.Scene("InitScene", R"({"objects": [
        {"name": "Keeper", "components": [{"type": "PersistAcrossScenes"}]},
        {"name": "Passer"}]})");
    content.Scene("Level");
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    engine.LoadScene("InitScene");
    engine.LoadScene("Level");
    EXPECT_NE(engine.SurvivingScene().Find("Keeper"), nullptr);
    EXPECT_EQ(engine.ActiveScene().Find("Passer"), nullptr);
}

}  // namespace
}  // namespace AppCore
