/*
 * Runs the analytics manager inside short-lived engines and reads what reached the analytics SDK,
 * either from its in-memory records or from the analytics.jsonl file in the data folder. Startup
 * is a chain: the manager asks the social network SDK to initialise, waits for its answer, then
 * initialises analytics and sends the launch events. The social.delay setting moves that answer to
 * a chosen frame, so tests can look at the manager before and after it. Launches that share a data
 * folder also share the stored first-launch flag.
 */
#include "appcore/integrations/analytics_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "appcore/foundation/app_initializer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdk/analytics_sdk.h"
#include "engine/sdk/social_network_sdk.h"
#include "engine/storage/device_store.h"
#include "support/temp_content.h"

namespace Pyxo {
namespace {

class AnalyticsManagerTest : public ::testing::Test {
protected:
    // One run of the game on the same data folder: the calls the analytics SDK received.
    std::vector<std::string> Launch() {
        // The engine is local, so each call is a complete run that ends on return; only the data
        // folder outlives it and carries the first-launch flag to the next call.
        engine::Engine engine({.fixedStep = 1.0 / 60, .dataDir = data_.Dir()});
        engine::Object::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
        std::vector<std::string> calls;
        // Initialize records are given a fixed label, the others keep their event name, so one
        // list of strings shows both the kind of call and the order. The strings are copied out
        // before the engine goes away.
        for (const engine::AnalyticsRecord& record : engine::AnalyticsSdk::Current().Records())
            calls.push_back(record.kind == engine::AnalyticsRecord::Kind::Initialize ? "initialize"
                                                                                     : record.name);
        return calls;
    }

    velkar_test::TempContent data_;
};

TEST_F(AnalyticsManagerTest, TheFirstLaunchIsReportedOnceAndEveryLaunchEachTime) {
    EXPECT_EQ(Launch(), (std::vector<std::string>{"initialize", "app_first_launch", "app_launch"}));
    EXPECT_EQ(Launch(), (std::vector<std::string>{"initialize", "app_launch"}));
    EXPECT_EQ(Launch(), (std::vector<std::string>{"initialize", "app_launch"}));
    {
        // Clearing the store forgets the first launch.
        engine::Engine engine({.fixedStep = 1.0 / 60, .dataDir = data_.Dir()});
        // Opened without an AnalyticsManager, so this run changes the stored flag but sends no
        // analytics calls of its own.
        EXPECT_EQ(engine::DeviceStore::Current().GetInt(AnalyticsManager::kWasLaunchedKey), 1);
        engine::DeviceStore::Current().DeleteAll();
    }
    EXPECT_EQ(Launch(), (std::vector<std::string>{"initialize", "app_first_launch", "app_launch"}));
    const std::vector<std::string> lines = [&] {
        std::ifstream in(data_.Root() / "analytics.jsonl");
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    }();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], R"({"call":"design","name":"app_first_launch"})");
    EXPECT_EQ(lines[2], R"({"call":"design","name":"app_launch"})");
}

TEST_F(AnalyticsManagerTest, ItIsInitialisedOnlyOnceTheSocialNetworkHasCompleted) {
    // With a delay of 3 the answer arrives during the third frame, so frames 1 and 2 must still
    // read as uninitialised. The request itself goes out as soon as the component is added, before
    // a frame has run.
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"social.delay", "3"}}});
    auto& manager = engine::Object::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
    engine::SocialNetworkSdk& social = engine::SocialNetworkSdk::Current();
    EXPECT_EQ(social.InitializeRequests(), 1);
    for (int frame = 1; frame <= 2; ++frame) {
        engine.RunFrame();
        EXPECT_FALSE(manager.IsInitialized()) << frame;
    }
    EXPECT_EQ(social.Activations(), 0);
    engine.RunFrame();
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(social.Activations(), 1);
    EXPECT_EQ(social.InitializeRequests(), 1);
    // The survivor of every scene change.
    EXPECT_TRUE(manager.GetObject().SurvivesSceneChanges());
}

TEST_F(AnalyticsManagerTest, ASocialNetworkThatNeverAnswersKeepsItUninitialised) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"social.delay", "never"}}});
    auto& manager = engine::Object::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
    // 120 frames are two seconds of engine time, far beyond the few frames the other tests use as
    // a delay.
    for (int i = 0; i < 120; ++i)
        engine.RunFrame();
    EXPECT_FALSE(manager.IsInitialized());
}

TEST_F(AnalyticsManagerTest, LevelProgressionIsSentAtOnceWithTheLevelNumber) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    engine::Object::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
    engine::AnalyticsSdk& sdk = engine::AnalyticsSdk::Current();
    // Drops the initialise and launch records made at startup, so that indices 0 to 2 below belong
    // to the three progression calls.
    sdk.ClearRecords();
    IAnalyticsManager* analytics = AnalyticsManager::Instance();
    analytics->SendStartLevel(0);
    analytics->SendFailLevel(-2);
    analytics->SendCompleteLevel(4);
    ASSERT_EQ(sdk.Records().size(), 3u);
    const engine::ProgressionStatus statuses[] = {engine::ProgressionStatus::Start,
                                                  engine::ProgressionStatus::Fail,
                                                  engine::ProgressionStatus::Complete};
    // The number is appended to the prefix as it stands, with no clamping or offset: 0 stays 0,
    // and -2 gives level_-2.
    const char* names[] = {"level_0", "level_-2", "level_4"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sdk.Records()[i].kind, engine::AnalyticsRecord::Kind::Progression);
        EXPECT_EQ(sdk.Records()[i].status, statuses[i]);
        EXPECT_EQ(sdk.Records()[i].name, names[i]);
    }
}

TEST_F(AnalyticsManagerTest, ASecondManagerSaysSoAndRemovesItsOwnObject) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    engine::Object::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
    IAnalyticsManager* first = AnalyticsManager::Instance();
    // Capturing starts after the first manager exists, so the single error counted below comes
    // from the second.
    engine::LogCapture log;
    engine::Object& second = engine::Object::Create("AnalyticsManager");
    second.AddComponent<AnalyticsManager>();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AnalyticsManager already exists!"), 1);
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(AnalyticsManager::Instance(), first);
    // The two design events are app_first_launch and app_launch from the first manager; a second
    // manager that got as far as reporting would raise the count.
    EXPECT_EQ(engine::AnalyticsSdk::Current().DesignEventNames().size(), 2u);
}

TEST_F(AnalyticsManagerTest, TheAppInitializerLoadsOnceItsManagerIsInitialised) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"social.delay", "2"}}});
    // StartLoad needs some component as its caller; an empty one is enough here.
    struct Caller final : engine::Component {};
    Caller& caller = engine::Object::Create("Initializer").AddComponent<Caller>();
    auto& service = engine::Object::Create("AppInitializer").AddComponent<AppInitializer>();
    EXPECT_FALSE(service.DestroyScriptInstance());
    EXPECT_FALSE(service.DestroyObjectInstance());
    EXPECT_FALSE(service.IsLoaded());
    service.StartLoad(caller);
    // The manager's object is looked up in the surviving scene straight after StartLoad, before a
    // frame runs, so creation does not wait for the social network; only IsLoaded does, turning
    // true on frame 2 with this delay.
    engine::Object* made = engine.SurvivingScene().Find("AnalyticsManager");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetComponent<AnalyticsManager>(), nullptr);
    engine.RunFrame();
    EXPECT_FALSE(service.IsLoaded());
    engine.RunFrame();
    EXPECT_TRUE(service.IsLoaded());
    engine::Destroy(*made);
    // The loaded state follows the living manager rather than a remembered flag, so it drops in
    // the same frame the object is destroyed.
    EXPECT_FALSE(service.IsLoaded());
}

}  // namespace
}  // namespace Pyxo
