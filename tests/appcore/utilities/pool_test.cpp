/*
 * Drives an object pool through its whole life: filling with idle copies of a template, handing
 * them out, taking them back, removing them and growing when none is idle. A copy moves between
 * the idle and the handed-out list, and a poolable part on it is told about each move. The tests
 * read these lists next to the objects' own active state and the call counts of a probe component.
 * Later cases build the pool from a template file and from scene content, leave it without a
 * template, and carry it through a scene change.
 */
#include "appcore/utilities/pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appcore/utilities/i_poolable.h"
#include "appcore/utilities/poolable_element.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_tree.h"
#include "support/temp_content.h"

namespace pool_test {

// Stands in for a pooled component (a sound stream, a floating text): counts its moments and
// carries an editor value the copies must keep.
class Probe final : public engine::Component {
    VELKAR_REFLECTED(Probe);

public:
    // The one member registered as a field below, so it can be set from JSON and shows whether
    // copies keep the template's data. The counters are unregistered, and a copy starts its own at
    // zero.
    int tag = 0;
    int created = 0;
    int activated = 0;
    int deactivated = 0;
    void OnCreate() override { ++created; }
    void OnActivated() override { ++activated; }
    void OnDeactivated() override { ++deactivated; }
};

// A template that brings its own poolable part.
class OwnPoolable final : public engine::Component, public AppCore::IPoolable {
    VELKAR_REFLECTED(OwnPoolable);

public:
    int handedOut = 0;
    int takenBack = 0;
    // Both requests are plain refusals here; the tests use this part for the notifications it
    // receives from the pool.
    bool Return() override { return false; }
    bool Remove() override { return false; }
    void _OnActivated() override { ++handedOut; }
    void _OnDeactivated() override { ++takenBack; }
};

}  // namespace pool_test

VELKAR_REFLECT(pool_test::Probe) {
    type.Field<&Probe::tag>();
}
VELKAR_REFLECT(pool_test::OwnPoolable) {}

namespace AppCore {
namespace {

using pool_test::Probe;

std::vector<std::string> Names(const std::vector<engine::Ref<engine::Object>>& items) {
    std::vector<std::string> names;
    // An empty reference becomes "<gone>", so a stale entry shows up in the comparison instead of
    // being dereferenced.
    for (const auto& item : items)
        names.push_back(item ? item->Name() : "<gone>");
    return names;
}

class PoolTest : public ::testing::Test {
protected:
    engine::Object& MakePrefab(const std::string& name, bool active = true) {
        engine::Object& prefab = engine::Object::Create(name);
        // The tag 7 differs from the default 0, so a copy that lost the value is noticed.
        // Switching the object off comes after the component is added; the template's own probe is
        // thus attached while the object is still active.
        prefab.AddComponent<Probe>().tag = 7;
        prefab.SetActive(active);
        return prefab;
    }

    // As a fixture member it exists before the test body creates objects and outlives the local
    // references to them.
    engine::Engine engine{{.fixedStep = 1.0 / 60}};
};

TEST_F(PoolTest, CreateFillsWithIdleCopiesAndGrowsWhenEmpty) {
    engine::Object& prefab = MakePrefab("Coin");
    Pool& pool = Pool::Create(prefab, 3);
    engine::Object& holder = pool.GetObject();
    EXPECT_EQ(holder.Name(), "Pool");
    EXPECT_EQ(holder.Parent(), nullptr);
    EXPECT_EQ(pool.Prefab(), &prefab);
    EXPECT_EQ(Names(pool.AllItems()),
              (std::vector<std::string>{"Pooled_Coin_0", "Pooled_Coin_1", "Pooled_Coin_2"}));
    EXPECT_TRUE(pool.ActiveItems().empty());
    for (const auto& item : pool.AllItems()) {
        EXPECT_EQ(item->Parent(), &holder);
        EXPECT_FALSE(item->ActiveSelf());
        Probe* probe = item->GetComponent<Probe>();
        EXPECT_EQ(probe->tag, 7);
        // Copies of an active template were active once, then put to sleep.
        EXPECT_EQ(probe->created, 1);
        EXPECT_EQ(probe->deactivated, 1);
        // The link back to the pool is what lets a copy return or remove itself through its
        // element.
        EXPECT_EQ(item->GetComponent<PoolableElement>()->Pool(), static_cast<IPool*>(&pool));
    }

    // The end of the idle list goes first.
    std::vector<std::string> handedOut;
    for (int i = 0; i < 3; ++i) {
        engine::Object* item = pool.Get();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->ActiveInHierarchy());
        handedOut.push_back(item->Name());
    }
    EXPECT_EQ(handedOut, (std::vector<std::string>{"Pooled_Coin_2", "Pooled_Coin_1", "Pooled_Coin_0"}));

    // The idle list is empty, so a new copy is made and takes the next number, 3. It goes straight
    // out: its deactivation count is 0, unlike the three made in advance.
    Probe* fourth = pool.Get<Probe>();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetObject().Name(), "Pooled_Coin_3");
    EXPECT_TRUE(fourth->GetObject().ActiveSelf());
    EXPECT_EQ(fourth->deactivated, 0);
    EXPECT_EQ(pool.AllItems().size(), 4u);
    EXPECT_EQ(pool.ActiveItems().size(), 4u);
}

TEST_F(PoolTest, ReturnTakesBackOnlyHandedOutCopiesAndTheLastReturnedGoesOutFirst) {
    Pool& pool = Pool::Create(MakePrefab("Text"), 2);
    engine::Object* first = pool.Get();
    engine::Object* second = pool.Get();
    PoolableElement& element = *first->GetComponent<PoolableElement>();
    int shown = 0, hidden = 0;
    // Subscribed after the first hand-out, so shown starts counting with the next Get.
    element.OnActivatedEvent.Subscribe(this, [&] { ++shown; });
    element.OnDeactivatedEvent.Subscribe(this, [&] { ++hidden; });

    EXPECT_TRUE(element.Return());
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(hidden, 1);
    // The copy is no longer among the handed-out ones, so a second return is refused and its
    // deactivation event does not fire again.
    EXPECT_FALSE(pool.Return(first)) << "returned twice";
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(pool.Return(nullptr));
    EXPECT_FALSE(pool.Return(&engine::Object::Create("Stranger")));

    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(shown, 1);
    // The order matters: first is returned last, lands at the end of the idle list and is
    // therefore handed out before second.
    EXPECT_TRUE(pool.Return(second));
    EXPECT_TRUE(pool.Return(first));
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(pool.Get(), second);
    EXPECT_EQ(pool.AllItems().size(), 2u);
}

TEST_F(PoolTest, RemoveEndsACopyAndBulkOperationsEmptyTheLists) {
    Pool& pool = Pool::Create(MakePrefab("Spark"), 3);
    engine::Object* idle = pool.InactiveItems().front().Get();
    EXPECT_TRUE(pool.Remove(idle));
    // The copy counts as destroyed at once, while its pointer can still be examined before the
    // next frame runs.
    EXPECT_TRUE(idle->IsDestroyed());
    EXPECT_FALSE(pool.Remove(idle));
    EXPECT_FALSE(pool.Remove(&engine::Object::Create("Stranger")));
    EXPECT_EQ(Names(pool.AllItems()), (std::vector<std::string>{"Pooled_Spark_1", "Pooled_Spark_2"}));

    // No growth while idle copies remain.
    engine::Object* a = pool.Get();
    engine::Object* b = pool.Get();
    EXPECT_EQ(pool.AllItems().size(), 2u);
    // Both remaining copies are out, so this call has to make a third.
    engine::Object* c = pool.Get();
    EXPECT_EQ(pool.AllItems().size(), 3u);

    // Removing a handed-out copy takes it back first: its deactivation handling runs.
    Probe* probe = b->GetComponent<Probe>();
    int before = probe->deactivated;
    EXPECT_TRUE(b->GetComponent<PoolableElement>()->Remove());
    EXPECT_EQ(probe->deactivated, before + 1);

    pool.ReturnAll();
    EXPECT_TRUE(pool.ActiveItems().empty());
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    // Of the three copies b was removed, which leaves a and c idle.
    EXPECT_EQ(pool.InactiveItems().size(), 2u);

    // Puts one copy out again so that RemoveAll meets both an idle and a handed-out one.
    pool.Get();
    pool.RemoveAll();
    EXPECT_TRUE(pool.AllItems().empty());
    EXPECT_TRUE(pool.ActiveItems().empty());
    EXPECT_TRUE(pool.InactiveItems().empty());
    // Removal empties the pool's lists immediately, but the holder's children are checked after a
    // frame, when the destroyed objects have left the tree.
    engine.RunFrame();
    EXPECT_EQ(pool.GetObject().ChildCount(), 0);
}

TEST_F(PoolTest, ACopyDestroyedElsewhereIsNeverHandedOut) {
    Pool& pool = Pool::Create(MakePrefab("Coin"), 2);
    engine::Object* kept = pool.InactiveItems()[0].Get();
    // Index 1 is the end of the idle list and would go out next. Get must pass over the dead entry
    // and reach the one at index 0.
    engine::Destroy(*pool.InactiveItems()[1].Get());
    EXPECT_EQ(pool.Get(), kept);
    engine::Object* made = pool.Get();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsDestroyed());
    // The destroyed copy has been dropped from the list: what remains is the kept one and the
    // newly made one.
    EXPECT_EQ(pool.AllItems().size(), 2u);
    engine.RunFrame();
    // A handed-out copy destroyed elsewhere is simply forgotten.
    engine::Destroy(*made);
    pool.ReturnAll();
    EXPECT_EQ(pool.AllItems().size(), 1u);
    EXPECT_EQ(pool.InactiveItems().size(), 1u);
}

TEST_F(PoolTest, CopiesATemplateFile) {
    auto stored = std::make_shared<engine::Template>(engine::ReadTemplateText(
        R"({"name": "FloatingText", "components": [{"type": "Probe", "tag": 3}],
            "children": [{"name": "Label"}]})",
        "templates/FloatingText.json"));
    Pool& pool = Pool::Create(stored, 2, "Pool_Texts");
    EXPECT_EQ(pool.GetObject().Name(), "Pool_Texts");
    // The pool refers to the stored template's own root, not to an instance placed in the scene.
    EXPECT_EQ(pool.Prefab(), &stored->Root());
    Probe* probe = pool.Get<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->tag, 3);
    // Of copies 0 and 1 the last goes out first, hence the suffix 1.
    EXPECT_EQ(probe->GetObject().Name(), "Pooled_FloatingText_1");
    EXPECT_NE(probe->GetObject().Find("Label"), nullptr);
    EXPECT_TRUE(probe->GetObject().ActiveInHierarchy());
}

TEST_F(PoolTest, AnInactiveTemplateGivesCopiesThatNeverWoke) {
    Pool& pool = Pool::Create(MakePrefab("Sleeper", false), 1);
    Probe* probe = pool.InactiveItems()[0]->GetComponent<Probe>();
    EXPECT_EQ(probe->created, 0);
    EXPECT_EQ(probe->deactivated, 0);
    // Get returns the same sleeping copy, and this first activation is what runs its OnCreate.
    EXPECT_EQ(pool.Get<Probe>(), probe);
    EXPECT_EQ(probe->created, 1);
}

TEST_F(PoolTest, TheTemplatesOwnPoolableIsTold) {
    engine::Object& prefab = MakePrefab("Custom");
    prefab.AddComponent<pool_test::OwnPoolable>();
    // With an initial count of 0 the first Get has to make the copy.
    Pool& pool = Pool::Create(prefab, 0);
    engine::Object* item = pool.Get();
    auto* own = item->GetComponent<pool_test::OwnPoolable>();
    int elementShown = 0;
    // Attached after the first Get, so the count can come just from the Get further down. It stays
    // 0 there because the template's own poolable part is notified instead of the element.
    item->GetComponent<PoolableElement>()->OnActivatedEvent.Subscribe(this, [&] { ++elementShown; });
    EXPECT_EQ(own->handedOut, 1);
    pool.Return(item);
    EXPECT_EQ(own->takenBack, 1);
    pool.Get();
    EXPECT_EQ(own->handedOut, 2);
    EXPECT_EQ(elementShown, 0);
}

TEST_F(PoolTest, APoolFromContentFillsItselfWhenCreated) {
    auto roots = engine::ReadSceneText(R"({"objects": [
        {"name": "TextTemplate", "id": 1, "active": false, "components": [{"type": "Probe", "tag": 5}]},
        {"name": "Texts", "components": [{"type": "Pool", "_prefab": 1, "_initialCount": 2}]}]})",
                                       "scenes/Hud.json");
    // No Pool::Create here: once the scene adopts the objects, the component fills itself from
    // _initialCount. The _prefab value 1 refers to the object with id 1, which is inactive and
    // serves as the template.
    engine.Adopt(engine.ActiveScene(), std::move(roots));
    Pool* pool = engine.ActiveScene().Find("Texts")->GetComponent<Pool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(Names(pool->InactiveItems()),
              (std::vector<std::string>{"Pooled_TextTemplate_0", "Pooled_TextTemplate_1"}));
    EXPECT_EQ(pool->Get<Probe>()->tag, 5);
}

TEST_F(PoolTest, APoolWithoutATemplateSaysSo) {
    engine::LogCapture log;
    engine::Object& holder = engine::Object::Create("Empty");
    Pool& pool = holder.AddComponent<Pool>();
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_EQ(pool.Get<Probe>(), nullptr);
    // One error for each of the two Get calls; both also return null instead of throwing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no prefab"), 2);
    EXPECT_TRUE(pool.AllItems().empty());
}

// The sound streams' pool: a live prototype, ten copies, all kept across scene changes.
TEST(PoolAcrossScenes, SurvivingPoolKeepsItsCopiesThroughASceneChange) {
    // Declared outside the inner block so that the content directory outlives the engine reading
    // from it.
    velkar_test::TempContent content;
    content.Write("scenes/Level.json", R"({"objects": [{"name": "Road"}]})");
    {
        engine::Engine engine{{.fixedStep = 1.0 / 60, .contentDir = content.Dir()}};
        engine::Object& prototype = engine::Object::Create("AudioStream_Prefab");
        prototype.AddComponent<Probe>();
        Pool& pool = Pool::Create(prototype, 10, "Pool_AudioStreams");
        pool.GetObject().MarkSurvivesSceneChanges();
        // The prototype is a separate object, not a child of the holder, so it needs its own mark.
        // The copies are not marked; they stay because their holder does.
        prototype.MarkSurvivesSceneChanges();
        std::vector<engine::Object*> playing;
        // Eleven requests against ten prepared copies force one growth, which gives the last one
        // the suffix 10.
        for (int i = 0; i < 11; ++i)
            playing.push_back(pool.Get());
        EXPECT_EQ(playing.back()->Name(), "Pooled_AudioStream_Prefab_10");
        for (engine::Object* item : playing)
            EXPECT_TRUE(pool.Return(item));

        engine.LoadScene("Level");
        engine.RunFrame();
        ASSERT_TRUE(pool.IsAlive());
        EXPECT_EQ(pool.InactiveItems().size(), 11u);
        for (int i = 0; i < 11; ++i)
            EXPECT_NE(pool.Get(), nullptr);
        // Still 11 after eleven more requests: the surviving copies were reused and none had to be
        // replaced.
        EXPECT_EQ(pool.AllItems().size(), 11u);
    }
}

}  // namespace
}  // namespace AppCore
