/*
 * Covers the haptics manager from settings file to haptics package. Each test writes its settings,
 * launches an engine with the JSON, data and haptics managers, makes calls and reads back the
 * numbers the package received. A call gets through only with a client configured, the option on
 * and the player's own switch on. That switch is saved in the data folder, so a second launch over
 * the same content shows whether it was kept.
 */
#include "appcore/integrations/taptic_manager.h"

#include <gtest/gtest.h>

#include "appcore/persistence/data_manager.h"
#include "appcore/persistence/json_manager.h"
#include "engine/core/engine.h"
#include "engine/sdk/haptics_package.h"
#include "support/temp_content.h"

namespace AppCore {
namespace {

class TapticManagerTest : public ::testing::Test {
protected:
    TapticManagerTest() {
        content_.Write("services/EngineJsonClient.json",
                       R"({"name": "EngineJsonClient", "components": [{"type": "EngineJsonClient"}]})");
        content_.Write("services/PackageTapticClient.json",
                       R"({"name": "PackageTapticClient", "components": [{"type": "PackageTapticClient"}]})");
        // Gives a test the working setup by default; one that needs another calls Settings again
        // before its launch.
        Settings(true, true);
    }
    // Rewrites the whole settings file. Without a client the entry is a bare null rather than a
    // quoted path, so the quotes belong to the inserted text.
    void Settings(bool tapticEnabled, bool withClient) {
        content_.Write(
            "resources/AppCoreSettings.json",
            std::string(
                R"({"optionalManagers": {"jsonClient": "services/EngineJsonClient", "tapticEnabled": )") +
                (tapticEnabled ? "true" : "false") + R"(, "tapticClient": )" +
                (withClient ? R"("services/PackageTapticClient")" : "null") + "}}");
    }
    // One run of the game: the services the haptics manager stands on, then the manager.
    std::unique_ptr<engine::Engine> Launch() {
        // The data folder lies inside the fixture's content folder, so saved choices last from one
        // launch to the next within a test, while a new fixture starts fresh. The caller must hold
        // the returned pointer for as long as it uses the managers.
        auto engine = std::make_unique<engine::Engine>(engine::EngineOptions{
            .fixedStep = 1.0 / 60, .contentDir = content_.Dir(), .dataDir = content_.Dir() + "/data"});
        engine::Object::Create("JsonManager").AddComponent<JsonManager>();
        engine::Object::Create("DataManager").AddComponent<DataManager>();
        engine::Object::Create("TapticManager").AddComponent<TapticManager>();
        return engine;
    }
    static std::vector<int> Played() {
        std::vector<int> played;
        for (const engine::HapticRequest& request : engine::HapticsPackage::Current().Requests())
            played.push_back(static_cast<int>(request.type));
        return played;
    }

    velkar_test::TempContent content_;
};

TEST_F(TapticManagerTest, OnAFreshInstallHapticsAreOnAndReachTheClient) {
    auto engine = Launch();
    TapticManager* haptics = TapticManager::Instance();
    ASSERT_NE(haptics, nullptr);
    EXPECT_TRUE(haptics->Enabled());
    haptics->Call(TapticType::ImpactLight);
    haptics->Call(TapticType::NotificationError);
    haptics->Call(static_cast<TapticType>(12));
    // Light maps to 4 and error to 3; the value 12 matches no known kind, yet still reaches the
    // package, as 9.
    EXPECT_EQ(Played(), (std::vector<int>{4, 3, 9}));
}

TEST_F(TapticManagerTest, SwitchingOffIsPersistedAnnouncedEachTimeAndHoldsAfterARestart) {
    {
        // The block ends this engine before the next launch, so the second manager can learn of
        // the switch only from what was saved.
        auto engine = Launch();
        TapticManager* haptics = TapticManager::Instance();
        std::vector<bool> announced;
        haptics->OnTapticEnabled.Subscribe(this, [&](bool v) { announced.push_back(v); });
        haptics->SetEnabled(false);
        haptics->SetEnabled(false);
        // Setting the same value twice gives two events: listeners hear about each write, not each
        // change.
        EXPECT_EQ(announced, (std::vector<bool>{false, false}));
        EXPECT_FALSE(haptics->Enabled());
        EXPECT_EQ(DataManager::Instance()->DataContainer().TapticEnabled(), false);
        haptics->Call(TapticType::ImpactMedium);
        EXPECT_TRUE(Played().empty());
    }
    {
        auto engine = Launch();
        TapticManager* haptics = TapticManager::Instance();
        EXPECT_FALSE(haptics->Enabled());
        haptics->Call(TapticType::ImpactMedium);
        EXPECT_TRUE(Played().empty());
        haptics->SetEnabled(true);
        haptics->Call(TapticType::ImpactMedium);
        // Only the call after switching back on is played, as 5; the one made while off is
        // dropped, not queued.
        EXPECT_EQ(Played(), std::vector<int>{5});
    }
}

TEST_F(TapticManagerTest, WithoutAClientOrWithTheOptionOffACallDoesNothing) {
    // The settings change comes before the launch that is meant to see it. First the option is on
    // with no client, then the client is named with the option off; either alone silences the
    // call.
    Settings(true, false);
    {
        auto engine = Launch();
        TapticManager::Instance()->Call(TapticType::Selection);
        EXPECT_TRUE(Played().empty());
    }
    Settings(false, true);
    {
        auto engine = Launch();
        TapticManager::Instance()->Call(TapticType::Selection);
        EXPECT_TRUE(Played().empty());
    }
}

TEST_F(TapticManagerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    auto engine = Launch();
    TapticManager* first = TapticManager::Instance();
    engine::Object& second = engine::Object::Create("TapticManager 2");
    second.AddComponent<TapticManager>();
    // The surplus object is already inactive and marked destroyed when AddComponent returns, with
    // no frame run in between.
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(TapticManager::Instance(), first);
}

}  // namespace
}  // namespace AppCore
