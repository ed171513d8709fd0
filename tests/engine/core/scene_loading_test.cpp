/*
 * Loads small scene files written to a temporary folder and checks what the engine holds
 * afterwards. The first tests follow a scene change requested inside a frame and an asynchronous
 * one spread over frames. The others cover the reading itself: components are turned into objects
 * with their references resolved, and malformed files must raise a ContentError that names the
 * file, the object path and the field.
 */
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/object_tree.h"
#include "engine/physics/box_collider.h"
#include "moment_recorder.h"
#include "support/temp_content.h"

using velkar_test::MomentRecorder;

namespace {

class SceneLoading : public ::testing::Test {
protected:
    // The files are written after the engine is built, which works because a scene is read when it
    // is loaded. The journal and recordFrames are shared by the whole program, so they are reset
    // here to keep one test's leftovers out of the next.
    void SetUp() override {
        content.Write("scenes/One.json", R"({"objects": [{"name": "First", "position": [1, 2, 3]}]})");
        content.Write("scenes/Two.json",
                      R"({"objects": [{"name": "Second", "components": [{"type": "MomentRecorder"}]}]})");
        velkar_test::Journal().clear();
        velkar_test::MomentRecorder::recordFrames = false;
    }
    velkar_test::TempContent content;
    engine::Engine engine{{.fixedStep = 1.0 / 60, .contentDir = content.Dir(), .installModules = false}};
};

TEST_F(SceneLoading, ALoadInsideAFrameReplacesTheScenesAtItsEndAndKeepsSurvivors) {
    engine.LoadScene("One");
    engine::Object& survivor = engine::Object::Create("Survivor");
    survivor.MarkSurvivesSceneChanges();
    // The Ref turns false once its object is destroyed, so it can be tested safely after the scene
    // is gone, where a plain pointer would dangle.
    engine::Ref<engine::Object> first(engine.ActiveScene().Find("First"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Position(), engine::Vec3(1, 2, 3));

    // Requests the load from inside OnFrame, the case in which the engine has to put the change
    // off until the frame ends. It sits on the survivor and so lives on into the new scene.
    struct Loader : engine::Component {
        bool done = false;
        void OnFrame() override {
            // Without this guard the surviving component would request the scene again in each
            // later frame.
            if (done) return;
            done = true;
            engine::Engine::Current().LoadScene("Two");
            // Still the old scene for the rest of this frame.
            EXPECT_NE(engine::Engine::Current().ActiveScene().Find("First"), nullptr);
        }
    };
    survivor.AddComponent<Loader>();
    engine.RunFrame();
    EXPECT_FALSE(first);
    EXPECT_EQ(engine.ActiveScene().Name(), "Two");
    EXPECT_NE(engine.ActiveScene().Find("Second"), nullptr);
    EXPECT_TRUE(survivor.IsAlive());
    // The survivor is held in a scene of its own, apart from the active one, and it is the single
    // root there.
    EXPECT_EQ(engine.SurvivingScene().RootCount(), 1);
}

TEST_F(SceneLoading, AnAsynchronousLoadReportsProgressOverFrames) {
    engine.LoadScene("One");
    auto operation = engine.LoadSceneAsync("Two");
    std::vector<float> progress{operation->Progress()};
    // The first entry is read before any frame has run. The limit of 10 entries keeps a load that
    // doesn't finish from hanging the test; it fails at the comparison below instead.
    while (!operation->IsDone() && progress.size() < 10) {
        engine.RunFrame();
        progress.push_back(operation->Progress());
    }
    // One frame brings the load to 0.9 and the next completes it, with the scenes swapped by the
    // time it reports done.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f, 1.0f}));
    EXPECT_EQ(engine.ActiveScene().Find("First"), nullptr);
    EXPECT_NE(engine.ActiveScene().Find("Second"), nullptr);
}

// A long level writes the same components over and over; each reads as it would alone, a
// reference in one as much as a text, a list or a vector.
TEST(SceneFiles, ComponentsWrittenAlikeReadAsEachWouldAlone) {
    velkar_test::TempContent content;
    engine::Engine engine{{.fixedStep = 1.0 / 60, .contentDir = content.Dir(), .installModules = false}};
    // A, B and D carry identical components, while C differs in small ways: the last number of the
    // size, one letter of the label, the enabled flag and the references. A reader that reuses
    // earlier results too eagerly would give C the values of A, or D those of C.
    const auto roots = engine::ReadSceneText(R"({"objects": [
        {"name": "A", "id": 1, "components": [{"type": "BoxCollider", "size": [1, 2, 3]},
            {"type": "MomentRecorder", "label": "same", "buddy": 1, "friends": [1, 2]}]},
        {"name": "B", "id": 2, "components": [{"type": "BoxCollider", "size": [1, 2, 3]},
            {"type": "MomentRecorder", "label": "same", "buddy": 1, "friends": [1, 2]}]},
        {"name": "C", "components": [{"type": "BoxCollider", "size": [1, 2, 4], "enabled": false},
            {"type": "MomentRecorder", "label": "samf", "buddy": 2, "friends": [2]}]},
        {"name": "D", "components": [{"type": "BoxCollider", "size": [1, 2, 3]},
            {"type": "MomentRecorder", "label": "same", "buddy": 1, "friends": [1, 2]}]}]})",
                                             "scenes/Alike.json");
    ASSERT_EQ(roots.size(), 4u);
    // The references here are indices into roots, not the ids of the file: id 1 is root 0 and id 2
    // is root 1, so friends [1, 2] becomes {0, 1}.
    struct Expected {
        engine::Vec3 size;
        bool enabled;
        const char* label;
        int buddy;
        std::vector<int> friends;
    };
    const Expected expected[] = {{{1, 2, 3}, true, "same", 0, {0, 1}},
                                 {{1, 2, 3}, true, "same", 0, {0, 1}},
                                 {{1, 2, 4}, false, "samf", 1, {1}},
                                 {{1, 2, 3}, true, "same", 0, {0, 1}}};
    for (std::size_t i = 0; i < roots.size(); ++i) {
        SCOPED_TRACE(roots[i]->Name());
        const auto* box = roots[i]->GetComponent<engine::BoxCollider>();
        const auto* recorder = roots[i]->GetComponent<MomentRecorder>();
        // Asserted, not just expected, since both pointers are dereferenced below.
        ASSERT_TRUE(box && recorder);
        EXPECT_EQ(box->Size(), expected[i].size);
        EXPECT_EQ(box->Enabled(), expected[i].enabled);
        EXPECT_EQ(recorder->label, expected[i].label);
        // Compares addresses: a reference has to lead to the very object in roots, not to an equal
        // copy.
        EXPECT_EQ(recorder->buddy.Get(), roots[static_cast<std::size_t>(expected[i].buddy)].get());
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(recorder->friends.size(), expected[i].friends.size());
        for (std::size_t f = 0; f < recorder->friends.size(); ++f)
            EXPECT_EQ(recorder->friends[f].Get(),
                      roots[static_cast<std::size_t>(expected[i].friends[f])].get());
    }
}

// One broken scene and the error it must produce. objectPath joins the names from the root with
// slashes, as in A/B for a child B of A, and is empty when the fault belongs to no object. The
// path and the field must match exactly, while problem need only occur somewhere in the message.
struct BadFile {
    const char* text;
    const char* objectPath;
    const char* field;
    const char* problem;
};

TEST(SceneFiles, AMalformedFileIsRejectedNamingFileObjectAndField) {
    velkar_test::TempContent content;
    engine::Engine engine{{.fixedStep = 1.0 / 60, .contentDir = content.Dir(), .installModules = false}};
    // A field can point into a list: in friends [null, 7] the null is accepted as an empty
    // reference, and the error names friends[1] for the unknown id 7. Faults at the top level of
    // the file, such as the unknown key beta, come with an empty object path.
    const BadFile cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]}]})",
         "A/B", "components[0].type", "unknown component type 'NoSuchThing'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MomentRecorder", "label": 5}]}]})", "A",
         "label", "expected a text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MomentRecorder", "buddy": 42}]}]})", "A",
         "buddy", "no object has id 42"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MomentRecorder", "nope": 1}]}]})", "A",
         "nope", "no such field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MomentRecorder", "friends": [null, 7]}]}]})",
         "A", "friends[1]", "no object has id 7"},
        {R"({"objects": [{"name": "A", "id": 1, "components": [{"type": "MomentRecorder",
                                                            "buddy": {"id": 1, "path": 5}}]}]})",
         "A", "buddy", "expected the reference's \"path\" as a text"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "A", "position", "expected an array of 3"},
        // Past a float's range a number would reach the physics as infinity; far short of it,
        // it is no place or size of this game.
        {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})", "A", "position", "beyond ±1000000"},
        {R"({"objects": [{"name": "A", "scale": -2e6}]})", "A", "scale", "the number -2000000.0 is beyond"},
        // A field narrower than its type: a physics layer is 0 to 31.
        {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "layer": 32}]}]})", "A",
         "layer", "32 is out of range (0 to 31)"},
        // A key given twice counts with its last value, as in every JSON reader of the game.
        {R"({"objects": [{"name": "A", "position": [1, 2, 3], "position": "up"}]})", "A", "position",
         "expected an array of 3 numbers, found \"up\""},
        // Of two faults the first in key order is named, however the keys are written; an
        // earlier value of a key given twice is never read.
        {R"({"objects": [{"name": "A", "components": [{"type": "MomentRecorder", "label": 5, "buddy": "x"}]}]})",
         "A", "buddy", "expected an object id"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MomentRecorder", "label": 5, "label": "fine",
                                                       "buddy": 42}]}]})",
         "A", "buddy", "no object has id 42"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MomentRecorder", "zz": 1, "label": 5}]}]})",
         "A", "label", "expected a text"},
        {R"({"objects": [{"name": "A", "zeta": 1, "beta": 2}]})", "", "beta", "unknown key"},
        {R"({"objects": [{"name": "A", "template": "templates/Missing"}]})", "A", "template", "cannot open"},
        {R"({"objects": [ {"name": "A" ]})", "", "", "not valid JSON"},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.text);
        // The same file is overwritten for each case and loaded by the same engine, so a rejected
        // load must leave the engine able to read the next one afresh.
        content.Write("scenes/Bad.json", bad.text);
        // Caught by hand because the parts of the error are checked one by one. An exception of
        // another type isn't caught here and fails the test.
        try {
            engine.LoadScene("Bad");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            // Searched for and not compared whole, as the reported name may have the content
            // folder in front.
            EXPECT_NE(error.File().find("scenes/Bad.json"), std::string::npos);
            EXPECT_EQ(error.ObjectPath(), bad.objectPath);
            EXPECT_EQ(error.Field(), bad.field);
            EXPECT_NE(std::string(error.what()).find(bad.problem), std::string::npos) << error.what();
        }
    }
    // A file that isn't there is reported through the same error type as a malformed one, so a
    // caller needs one handler for both.
    try {
        engine.LoadScene("Absent");
        ADD_FAILURE() << "a missing scene was accepted";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(error.File().find("scenes/Absent.json"), std::string::npos);
    }
}

}  // namespace
