/*
 * Drives a PoolsManager through small scenes written as JSON: inactive template objects carry a
 * Typed component whose string names their pool, and the manager lists them by object id. The
 * fixture's Load adopts such a scene into its engine and hands back the manager; the tests then
 * look at the registered types, the roots named "Pool" and the captured log. No test runs a frame,
 * so registration has to be finished once the scene is adopted or loaded. The last test builds its
 * own engine, because its templates come from files.
 */
#include "appcore/utilities/pools_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "appcore/utilities/i_typed_element.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_tree.h"
#include "support/temp_content.h"

namespace pools_manager_test {

// The names registered for these values below equal the pool type strings, which is what lets
// Get<Typed>(Kind::Gem) reach the pool "Gem".
enum class Kind { Coin, Gem };

// The pool type a template declares.
class Typed final : public engine::Component, public AppCore::ITypedElement {
    VELKAR_REFLECTED(Typed);

public:
    // Registered as a field below, so the scene JSON can set it by name.
    std::string poolType;
    std::string TypeAsString() const override { return poolType; }
};

}  // namespace pools_manager_test

VELKAR_REFLECT(pools_manager_test::Typed) {
    type.Field<&Typed::poolType>();
}
VELKAR_ENUM(pools_manager_test::Kind,
            {{"Coin", pools_manager_test::Kind::Coin}, {"Gem", pools_manager_test::Kind::Gem}});

namespace AppCore {
namespace {

using pools_manager_test::Kind;
using pools_manager_test::Typed;

class PoolsManagerTest : public ::testing::Test {
protected:
    // A scene whose inactive objects 1.. are templates; the manager lists them in order.
    PoolsManager& Load(const std::string& templates, const std::string& list,
                       const std::string& managerExtra = "") {
        // managerExtra lands inside the manager object, right after its components array, so it
        // has to begin with a comma, as in the "children" case below.
        auto roots = engine::ReadSceneText(R"({"objects": [)" + templates +
                                               R"(, {"name": "Pools", "components": [{"type": "PoolsManager",
                 "_initialCountPerType": 2, "_objectsForPooling": )" +
                                               list + "}]" + managerExtra + "}]}",
                                           "scenes/Pools.json");
        engine.Adopt(engine.ActiveScene(), std::move(roots));
        return *engine.ActiveScene().Find("Pools")->GetComponent<PoolsManager>();
    }
    // Roots marked destroyed do not count, even if the scene still lists them.
    int PoolRoots() {
        int count = 0;
        for (engine::Object* root : engine.ActiveScene().Roots())
            count += root->Name() == "Pool" && !root->IsDestroyed() ? 1 : 0;
        return count;
    }
    // An empty type gives the template an empty component list, which is the case of a prefab
    // without a type.
    static std::string Template(int id, const std::string& name, const std::string& type) {
        std::string typed = type.empty() ? "" : R"({"type": "Typed", "poolType": ")" + type + R"("})";
        return R"({"name": ")" + name + R"(", "id": )" + std::to_string(id) +
               R"(, "active": false, "components": [)" + typed + "]}";
    }

    engine::Engine engine{{.fixedStep = 1.0 / 60}};
    // Declared after the engine, so it captures what Load causes but not what the engine logs
    // while it is built.
    engine::LogCapture log;
};

TEST_F(PoolsManagerTest, FindsPoolsByTheTypeTheirTemplatesDeclare) {
    PoolsManager& manager =
        Load(Template(1, "CoinTemplate", "Coin") + "," + Template(2, "GemTemplate", "Gem"), "[1, 2]");
    EXPECT_EQ(manager.AvailableTypes(), (std::vector<std::string>{"Coin", "Gem"}));
    EXPECT_EQ(PoolRoots(), 2);
    EXPECT_TRUE(log.Lines().empty());
    Pool* coins = manager.FindPool("Coin");
    ASSERT_NE(coins, nullptr);
    // Two items stand ready from the start, as _initialCountPerType asks.
    EXPECT_EQ(coins->AllItems().size(), 2u);
    EXPECT_EQ(manager.GetPrefab("Gem")->Name(), "GemTemplate");

    engine::Object* coin = manager.Get("Coin");
    ASSERT_NE(coin, nullptr);
    // An item in use stays a child of its pool's object.
    EXPECT_EQ(coin->Parent(), &coins->GetObject());
    Typed* gem = manager.Get<Typed>(Kind::Gem);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->poolType, "Gem");

    EXPECT_TRUE(manager.Return(coin));
    // The coin went back one line earlier, so a second return is refused. A foreign object and
    // null are refused the same way, and the log check at the end shows that none of them is
    // reported as an error.
    EXPECT_FALSE(manager.Return(coin));
    EXPECT_FALSE(manager.Return(&engine::Object::Create("Untyped")));
    EXPECT_FALSE(manager.Return(nullptr));
    EXPECT_TRUE(manager.Remove(&gem->GetObject()));
    // Remove takes the item out of its pool for good: the pool began with two and has one left.
    EXPECT_EQ(manager.FindPool("Gem")->AllItems().size(), 1u);

    // Takes one item of each type, so that ReturnAll has something to bring back in both pools.
    manager.Get("Coin");
    manager.Get("Gem");
    manager.ReturnAll();
    EXPECT_TRUE(coins->ActiveItems().empty());
    EXPECT_TRUE(manager.FindPool("Gem")->ActiveItems().empty());
    manager.RemoveAll();
    // RemoveAll empties the pools, but the Pool behind this pointer is still there to be asked.
    EXPECT_TRUE(coins->AllItems().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PoolsManagerTest, AnUnknownTypeIsAnErrorToTheCaller) {
    PoolsManager& manager = Load(Template(1, "CoinTemplate", "Coin"), "[1]");
    EXPECT_THROW(manager.Get("Ruby"), std::out_of_range);
    EXPECT_THROW(manager.Get<Typed>("Ruby"), std::out_of_range);
    EXPECT_THROW(manager.GetPrefab("Ruby"), std::out_of_range);
    // Gem is a valid enumerator, yet no template in this scene declares it, so it counts as
    // unknown too.
    EXPECT_THROW(manager.Get<Typed>(Kind::Gem), std::out_of_range);
}

TEST_F(PoolsManagerTest, ChildrenOnTheManagerStopEverything) {
    PoolsManager& manager =
        Load(Template(1, "CoinTemplate", "Coin"), "[1]", R"(, "children": [{"name": "Stray"}])");
    EXPECT_FALSE(manager.Enabled());
    EXPECT_TRUE(manager.AvailableTypes().empty());
    EXPECT_EQ(PoolRoots(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Remove all children from this game object: Pools"), 1);
    // The stray child is the whole report: registration is not attempted, so no message about
    // templates follows.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PoolsManagerTest, ReportsTemplatesItCannotRegister) {
    PoolsManager& manager =
        Load(Template(1, "CoinTemplate", "Coin") + "," + Template(2, "OtherCoin", "Coin") + "," +
                 Template(3, "Plain", "") + "," + Template(4, "Coin", "Gem") + "," + Template(5, "Blank", ""),
             "[1, 2, 3, 4, null]");
    // Same type string: the second gets a pool but no registration.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "No type found on prefab 'OtherCoin'"), 1);
    // No type component.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "No type found on prefab 'Plain'"), 1);
    // A template named like a registered type is a duplicate, whatever type it declares.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Object duplicate detected 'Coin'"), 1);
    // Entries count from zero, so the null after four ids is entry 4. The object Blank is in the
    // scene but not in the list, and nothing is reported about it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "entry 4 of _objectsForPooling"), 1);
    EXPECT_EQ(manager.AvailableTypes(), (std::vector<std::string>{"Coin"}));
    EXPECT_EQ(manager.GetPrefab("Coin")->Name(), "CoinTemplate");
    // Three pools stand against one registered type, so a template that fails to register can
    // still leave its pool in the scene.
    EXPECT_EQ(PoolRoots(), 3);
}

TEST(PoolsManagerContent, TemplateFilesRegisterAfterSceneObjects) {
    velkar_test::TempContent content;
    content.Write("templates/Gem.json",
                  R"({"name": "GemTemplate", "components": [{"type": "Typed", "poolType": "Gem"}]})");
    // The coin is a scene object and the gem a file. _templatesForPooling is written first here,
    // yet the scene object is expected first in AvailableTypes.
    content.Write("scenes/Pools.json", R"({"objects": [
        {"name": "CoinTemplate", "id": 1, "active": false, "components": [{"type": "Typed", "poolType": "Coin"}]},
        {"name": "Pools", "components": [{"type": "PoolsManager", "_templatesForPooling": ["templates/Gem"],
                                          "_objectsForPooling": [1]}]}]})");
    engine::Engine engine{{.fixedStep = 1.0 / 60, .contentDir = content.Dir()}};
    engine.LoadScene("Pools");
    PoolsManager& manager = *engine.ActiveScene().Find("Pools")->GetComponent<PoolsManager>();
    EXPECT_EQ(manager.AvailableTypes(), (std::vector<std::string>{"Coin", "Gem"}));
    // The scene sets no _initialCountPerType, so this is the count the manager uses by itself.
    EXPECT_EQ(manager.FindPool("Gem")->AllItems().size(), 4u);
    Typed* gem = manager.Get<Typed>("Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->poolType, "Gem");
    // What Get hands out is already active, ready for use without a further call.
    EXPECT_TRUE(gem->GetObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace AppCore
