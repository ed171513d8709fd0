// The order of component moments when scenes load, templates are copied, objects are
// switched on and off, and destroyed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_tree.h"
#include "moment_recorder.h"
#include "support/temp_content.h"

using velkar_test::Journal;
using velkar_test::MomentRecorder;

namespace lifecycle_test {

// Destroys another object when it is destroyed itself.
class TakesAlong : public engine::Component {
    VELKAR_REFLECTED(TakesAlong);

public:
    engine::Ref<engine::Object> other;
    void OnDestroyed() override {
        if (other) engine::Destroy(*other);
    }
};

// Leaves a spark behind as it goes (an effect where something died), which leaves another as
// it goes, while `sparksLeft` lasts.
class LeavesSpark : public engine::Component {
    VELKAR_REFLECTED(LeavesSpark);

public:
    static inline int sparksLeft = 0;
    void OnDestroyed() override {
        if (sparksLeft <= 0) return;
        --sparksLeft;
        engine::Object& spark = engine::Object::Create("Spark");
        spark.AddComponent<velkar_test::MomentRecorder>("spark");
        spark.AddComponent<LeavesSpark>();
    }
};

}  // namespace lifecycle_test

VELKAR_REFLECT(lifecycle_test::TakesAlong) {
    type.Field<&TakesAlong::other>();
}
VELKAR_REFLECT(lifecycle_test::LeavesSpark) {}

namespace {

using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        MomentRecorder::recordFrames = true;
    }
    void Start() {
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{
            .fixedStep = 1.0 / 60, .contentDir = content.Dir(), .installModules = false});
    }
    static Lines Take() {
        Lines taken;
        taken.swap(Journal());
        return taken;
    }
    static MomentRecorder& Recorder(engine::Object& object, const std::string& label) {
        return object.AddComponent<MomentRecorder>(label);
    }

    velkar_test::TempContent content;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(Lifecycle, SceneLoadCreatesInTreeOrderAndStartsBeforeTheFirstFrame) {
    content.Write("scenes/S.json", R"({"objects": [
        {"name": "A", "components": [{"type": "MomentRecorder", "label": "a"}],
         "children": [{"name": "B", "components": [{"type": "MomentRecorder", "label": "b"}]},
                      {"name": "Off", "active": false,
                       "components": [{"type": "MomentRecorder", "label": "off"}]}]},
        {"name": "C", "components": [{"type": "MomentRecorder", "label": "c1"},
                                     {"type": "MomentRecorder", "label": "c2", "enabled": false}]}
    ]})");
    Start();
    engine->LoadScene("S");
    // A disabled component is created but not activated; an inactive object's is not created.
    EXPECT_EQ(Take(), (Lines{"a:create", "a:activated", "b:create", "b:activated", "c1:create",
                             "c1:activated", "c2:create"}));
    engine->RunFrame();
    // New components are not stepped by physics before they have started.
    EXPECT_EQ(Take(), (Lines{"a:start", "b:start", "c1:start", "a:frame", "b:frame", "c1:frame", "a:after",
                             "b:after", "c1:after"}));
    engine->RunFrame();
    EXPECT_EQ(Take(), (Lines{"a:physics", "b:physics", "c1:physics", "a:frame", "b:frame", "c1:frame",
                             "a:after", "b:after", "c1:after"}));
}

TEST_F(Lifecycle, ActivationFollowsTheHierarchyAndCreatesOnFirstActivation) {
    Start();
    MomentRecorder::recordFrames = false;
    engine::Object& parent = engine::Object::Create("Parent");
    Recorder(parent, "p");
    engine::Object& child = engine::Object::Create("Child", parent);
    child.SetActive(false);
    Recorder(child, "c");  // on an inactive object: waits for its first activation
    engine::Object& grandchild = engine::Object::Create("Grandchild", child);
    Recorder(grandchild, "g");
    EXPECT_EQ(Take(), (Lines{"p:create", "p:activated"}));
    EXPECT_FALSE(grandchild.ActiveInHierarchy());

    parent.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"p:deactivated"}));
    child.SetActive(true);  // still under an inactive parent
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p:activated", "c:create", "c:activated", "g:create", "g:activated"}));
    EXPECT_TRUE(grandchild.ActiveInHierarchy());

    engine->RunFrame();
    EXPECT_EQ(Take(), (Lines{"p:start", "c:start", "g:start"}));
    child.SetActive(false);
    child.SetActive(true);
    engine->RunFrame();  // started once only
    EXPECT_EQ(Take(), (Lines{"c:deactivated", "g:deactivated", "c:activated", "g:activated"}));
}

TEST_F(Lifecycle, DestructionReadsAtOnceAndCallsBackAtTheEndOfTheFrame) {
    Start();
    MomentRecorder::recordFrames = false;
    engine::Object& root = engine::Object::Create("Root");
    Recorder(root, "r");
    engine::Object& child = engine::Object::Create("Child", root);
    Recorder(child, "c");
    engine::Object& other = engine::Object::Create("Other");
    auto& doomed = Recorder(other, "o");
    engine->RunFrame();
    Take();

    engine::Ref<engine::Object> rootRef(&root);
    engine::Ref<engine::Object> childRef(&child);
    engine::Ref<MomentRecorder> doomedRef(&doomed);
    engine::Destroy(root);
    engine::Destroy(doomed);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(other.GetComponent<MomentRecorder>(), nullptr);
    EXPECT_EQ(Take(), Lines{});

    MomentRecorder::recordFrames = true;
    engine->RunFrame();  // no more frames for the destroyed; callbacks at the end
    EXPECT_EQ(Take(), (Lines{"o:deactivated", "o:destroyed", "r:deactivated", "r:destroyed", "c:deactivated",
                             "c:destroyed"}));
    EXPECT_EQ(engine->ActiveScene().RootCount(), 1);
    EXPECT_EQ(other.ComponentCount(), 0);
}

TEST_F(Lifecycle, SiblingsDestroyedInOneFrameLeaveTheRestInOrderAndWhatTheirCallbacksDestroyGoesNext) {
    Start();
    MomentRecorder::recordFrames = false;
    engine::Object& track = engine::Object::Create("Track");
    std::vector<engine::Object*> pieces;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        pieces.push_back(&engine::Object::Create(name, track));
        Recorder(*pieces.back(), name);
    }
    pieces[1]->AddComponent<lifecycle_test::TakesAlong>().other = pieces[4];
    engine->RunFrame();
    Take();

    for (engine::Object* piece : {pieces[3], pieces[1], pieces[5]})
        engine::Destroy(*piece);
    engine->RunFrame();
    // In the order they were destroyed; "e", destroyed by "b" meanwhile, in the round after.
    EXPECT_EQ(Take(), (Lines{"d:deactivated", "d:destroyed", "b:deactivated", "b:destroyed", "f:deactivated",
                             "f:destroyed", "e:deactivated", "e:destroyed"}));
    ASSERT_EQ(track.ChildCount(), 2);
    EXPECT_EQ(track.Child(0).Name(), "a");
    EXPECT_EQ(track.Child(1).Name(), "c");
}

// What a callback makes while its scene goes goes with it, callbacks and all, and is not left
// in the engine's lists; one that keeps making more is stopped.
TEST_F(Lifecycle, ObjectsMadeAsTheirSceneGoesGoWithIt) {
    content.Write("scenes/S.json",
                  R"({"objects": [{"name": "Dies", "components": [{"type": "LeavesSpark"}]}]})");
    content.Write("scenes/Empty.json", R"({"objects": []})");
    Start();
    MomentRecorder::recordFrames = false;
    struct Case {
        int sparks;
        bool stopped;
    };
    for (const Case c : {Case{1, false}, Case{3, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.sparks);
        lifecycle_test::LeavesSpark::sparksLeft = c.sparks;
        engine->LoadScene("S");
        engine->RunFrame();
        Take();
        engine::LogCapture log;
        engine->LoadScene("Empty");
        engine->RunFrame();
        engine->RunFrame();
        const Lines lines = Take();
        EXPECT_EQ(engine->ActiveScene().RootCount(), 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "spark:create"),
                  std::count(lines.begin(), lines.end(), "spark:destroyed") + (c.stopped ? 1 : 0));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "spark:start"), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "still being made"), c.stopped ? 1 : 0);
    }
}

TEST_F(Lifecycle, ComponentsAddedDuringAFrameStartInTheNextOne) {
    Start();
    struct Spawner : engine::Component {
        bool spawned = false;
        void OnFrame() override {
            if (spawned) return;
            spawned = true;
            GetObject().AddComponent<MomentRecorder>("late");  // created at once
        }
    };
    engine::Object& object = engine::Object::Create("Spawner");
    object.AddComponent<Spawner>();
    engine->RunFrame();
    EXPECT_EQ(Take(), (Lines{"late:create", "late:activated"}));
    engine->RunFrame();
    EXPECT_EQ(Take(), (Lines{"late:start", "late:frame", "late:after"}));
}

TEST_F(Lifecycle, TemplateCopiesRemapReferencesInsideTheTreeAndKeepOutsideOnes) {
    content.Write("templates/Pair.json", R"({"name": "Pair", "id": 1,
        "components": [{"type": "MomentRecorder", "label": "root", "buddy": 2, "partner": 2,
                        "friends": [1, {"id": 1, "path": "Second"}]}],
        "children": [{"name": "Second", "id": 2, "components": [{"type": "MomentRecorder", "label": "second"}]}]})");
    Start();
    MomentRecorder::recordFrames = false;
    auto stored = engine->Load<engine::Template>("templates/Pair");
    engine::Object& outside = engine::Object::Create("Outside");

    engine::Object& first = engine::Instantiate(*stored);
    EXPECT_EQ(Take(), (Lines{"root:create", "root:activated", "second:create", "second:activated"}));
    auto* recorder = first.GetComponent<MomentRecorder>();
    recorder->buddy = engine::Ref<engine::Object>(&outside);  // points outside the tree

    engine::Object& copy = engine::Instantiate(first);
    auto* copied = copy.GetComponent<MomentRecorder>();
    engine::Object* second = copy.Find("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(copied->buddy.Get(), &outside);
    EXPECT_EQ(copied->partner.Get(), second->GetComponent<MomentRecorder>());
    ASSERT_EQ(copied->friends.size(), 2u);
    EXPECT_EQ(copied->friends[0].Get(), &copy);
    EXPECT_EQ(copied->friends[1].Get(), second);
    // The first instance's own references point into the first instance.
    EXPECT_EQ(recorder->partner.Get(), first.Find("Second")->GetComponent<MomentRecorder>());
}

TEST_F(Lifecycle, ATemplateBuiltOnceComesToLifeItselfAndReadsItsFileAgainWhenNextNeeded) {
    content.Write("templates/Pair.json", R"({"name": "Pair", "id": 1,
        "components": [{"type": "MomentRecorder", "label": "root", "partner": 2}],
        "children": [{"name": "Second", "id": 2, "position": [0, 0, 1],
                      "components": [{"type": "MomentRecorder", "label": "second"}]}]})");
    Start();
    MomentRecorder::recordFrames = false;
    auto stored = engine->Load<engine::Template>("templates/Pair");
    const engine::Object* storedRoot = &stored->Root();
    // Where the stored tree's objects are, asked before it is placed, is asked again after.
    EXPECT_EQ(storedRoot->Find("Second")->Position(), engine::Vec3(0, 0, 1));

    engine::Object& built = engine::InstantiateOnce(*stored, engine::Vec3(1, 2, 3), engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(&built, storedRoot);
    EXPECT_EQ(Take(), (Lines{"root:create", "root:activated", "second:create", "second:activated"}));
    EXPECT_EQ(built.Position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(built.Find("Second")->Position(), engine::Vec3(1, 2, 4));
    EXPECT_EQ(built.GetComponent<MomentRecorder>()->partner.Get(),
              built.Find("Second")->GetComponent<MomentRecorder>());

    // Built again with the file as it was (a restart): a new tree like the first, references
    // and all, from the file's document kept when it was first read.
    engine::Object& restarted = engine::InstantiateOnce(*stored, engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    EXPECT_NE(&restarted, &built);
    EXPECT_EQ(Take(), (Lines{"root:create", "root:activated", "second:create", "second:activated"}));
    EXPECT_EQ(restarted.Find("Second")->Position(), engine::Vec3(0, 0, 1));
    EXPECT_EQ(restarted.GetComponent<MomentRecorder>()->partner.Get(),
              restarted.Find("Second")->GetComponent<MomentRecorder>());

    // Built again after the designer changed the file: a new tree, read from the file as it is now.
    content.Write("templates/Pair.json", R"({"name": "Pair 2", "children": [{"name": "Third"}]})");
    EXPECT_EQ(stored->Root().Name(), "Pair 2");
    engine::Object& again = engine::InstantiateOnce(*stored, engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    EXPECT_NE(&again, &built);
    EXPECT_NE(again.Find("Third"), nullptr);
    EXPECT_EQ(built.Name(), "Pair");

    // A template whose tree is released reads its file again too.
    content.Write("templates/Pair.json", R"({"name": "Pair 3"})");
    stored->ReleaseStoredTree();
    EXPECT_EQ(stored->Root().Name(), "Pair 3");
}

}  // namespace

namespace {

// A reference used with `->` or `*` after its target is gone is a bug: checked builds stop
// there, saying what the reference was for and what its target was.
TEST_F(Lifecycle, UsingADeadReferenceStopsACheckedBuildNamingTheTypeAndTheTarget) {
    if (!engine::kCheckedBuild) GTEST_SKIP() << "release builds do not check references";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Start();
    engine::Object& root = engine::Object::Create("Root");
    engine::Object& child = engine::Object::Create("Child", root);
    engine::Ref<MomentRecorder> recorder(&Recorder(child, "c"));
    engine::Ref<engine::Object> object(&child);
    engine::Ref<MomentRecorder> alone(&Recorder(root, "r"));
    const engine::Ref<engine::Object> never;
    EXPECT_EQ(recorder->label, "c") << "a live target is used as it is";
    engine::Destroy(*alone);
    engine::Destroy(root);

    EXPECT_DEATH((void)recorder->label.size(),
                 "Ref<velkar_test::MomentRecorder> used with no target: its target, "
                 "velkar_test::MomentRecorder on 'Root/Child', was destroyed");
    EXPECT_DEATH((void)(*object).Name(),
                 "Ref<engine::Object> .*its target, object 'Root/Child', was destroyed");
    EXPECT_DEATH((void)alone->label, "velkar_test::MomentRecorder on 'Root', was destroyed");
    EXPECT_DEATH((void)never->Name(), "Ref<engine::Object> used with no target: it was never given one");
}

}  // namespace
