/*
 * Runs the whole start-up from content files and checks which services it creates, in what order,
 * and in which frame it asks for the first scene. A test writes its settings and service files
 * first, then calls Start, which loads the start scene, and then steps frames with Run. Scene
 * requests are stored with their frame number, so timing is compared exactly. ScriptedService
 * stands in for a slow, failing or self-removing service, steered by fields in its JSON.
 */
#include "appcore/foundation/initializer.h"

#include <gtest/gtest.h>

#include "appcore/foundation/frame_helpers.h"
#include "appcore/foundation/input_controller.h"
#include "appcore/foundation/scene_manager.h"
#include "appcore/foundation/service_initializer.h"
#include "appcore/foundation/time_manager.h"
#include "appcore/integrations/analytics_manager.h"
#include "appcore/integrations/network_manager.h"
#include "appcore/integrations/taptic_manager.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/sdk/analytics_sdk.h"
#include "support/temp_content.h"

namespace AppCore {

// A loadable service for these tests: it reports loaded from a given frame on.
class ScriptedService final : public ServiceInitializer {
    // Reflection lets the service files name this type as a component and fill its fields from
    // JSON.
    VELKAR_REFLECTED(ScriptedService);
    VELKAR_REFLECTED_BASE(ServiceInitializer);

public:
    int loadedFromFrame = 0;  // 0: loaded as soon as it starts
    bool destroyScript = false;
    bool destroyObject = false;
    bool throwOnStart = false;

    bool DestroyScriptInstance() const override { return destroyScript; }
    bool DestroyObjectInstance() const override { return destroyObject; }
    void StartLoad(engine::Component& caller) override {
        // Throws before started is set, so a service that failed to start never reports itself
        // loaded.
        if (throwOnStart) throw std::runtime_error("no network for the service");
        started = true;
        // The name is copied into a string, so the test can read it without holding on to the
        // caller.
        callerName = caller.GetObject().Name();
    }
    // Both parts are needed: with loadedFromFrame 3 a started service says no in frame 2 and yes
    // from frame 3 on, while with 0 the start alone decides.
    bool IsLoaded() const override { return started && engine::Time::FrameCount() >= loadedFromFrame; }

    bool started = false;
    std::string callerName;
};

// Only the fields listed here can be set from a service file. The results, started and callerName,
// are left out because StartLoad writes them.
VELKAR_REFLECT(AppCore::ScriptedService) {
    type.Field<&ScriptedService::loadedFromFrame>()
        .Field<&ScriptedService::destroyScript>()
        .Field<&ScriptedService::destroyObject>()
        .Field<&ScriptedService::throwOnStart>();
}

namespace {

// Tests use it in a fixed order: the constructor writes the files shared by all of them, the test
// adds Settings and Service files, and Start comes last because loading the start scene already
// reads them.
class InitializerTest : public ::testing::Test {
protected:
    InitializerTest() {
        content_.Write("scenes/InitScene.json",
                       R"({"objects": [{"name": "Initializer", "components": [{"type": "Initializer"}]}]})");
        content_.Write("scenes/Level.json", R"({"objects": [{"name": "Level Object"}]})");
        // The client files are named by path in the optionalManagers part that Settings writes, so
        // a renamed file must be changed there too.
        content_.Write("services/EngineJsonClient.json",
                       R"({"name": "EngineJsonClient", "components": [{"type": "EngineJsonClient"}]})");
        content_.Write("services/PackageTapticClient.json",
                       R"({"name": "PackageTapticClient", "components": [{"type": "PackageTapticClient"}]})");
        content_.Write("services/AppInitializer.json",
                       R"({"name": "AppInitializer", "components": [{"type": "AppInitializer"}]})");
    }

    // Settings with these services (JSON list text) and these optional-manager flags.
    void Settings(const std::string& services, const std::string& extra = "",
                  const std::string& first = "Level") {
        // The pieces are pasted in as raw text. The services argument must be a whole JSON list,
        // and extra must begin with a comma because it follows the tapticClient entry inside
        // optionalManagers. The first scene is put between quotes, so it is given bare.
        content_.Write("resources/AppCoreSettings.json", R"({
            "initialization": {"serviceInitializers": )" + services +
                                                             R"(},
            "sceneManagement": {"firstSceneToLoad": ")" + first +
                                                             R"("},
            "optionalManagers": {"jsonClient": "services/EngineJsonClient",
                                 "tapticClient": "services/PackageTapticClient")" +
                                                             extra + R"(}})");
    }
    void Service(const std::string& name, const std::string& fields) {
        // A non-empty fields text starts with a comma, as it follows the type entry. For example,
        // Service("Slow", ...) with loadedFromFrame 3 gives a component of {"type":
        // "ScriptedService", "loadedFromFrame": 3}; an empty text keeps the defaults.
        content_.Write(
            "services/" + name + ".json",
            R"({"name": ")" + name + R"(", "components": [{"type": "ScriptedService")" + fields + "}]}");
    }

    // Starts the engine with a scene manager of the test's own already in place, so the
    // first-scene request is seen whenever it comes.
    void Start(engine::EngineOptions options = {}) {
        // The step and the content folder are overwritten whatever the caller passes; other
        // options, such as settings, go through unchanged.
        options.fixedStep = 1.0 / 60;
        options.contentDir = content_.Dir();
        engine_ = std::make_unique<engine::Engine>(options);
        engine::Object::Create("SceneManager").AddComponent<SceneManager>();
        SceneManager::Instance()->OnSceneLoadStartedEvent.Subscribe(this, [this](SceneName scene) {
            requests_.push_back({scene, engine::Time::FrameCount()});
        });
        // Start-up does its first work inside this call, before a frame has run, so a request made
        // here is recorded with frame 0 and an error thrown here leaves Start.
        engine_->LoadScene("InitScene");
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine_->RunFrame();
    }
    // Destroyed roots are not counted, so a duplicate that has removed itself does not raise the
    // number.
    int Survivors(const std::string& name) const {
        int count = 0;
        for (engine::Object* root : engine_->SurvivingScene().Roots())
            count += root->Name() == name && !root->IsDestroyed();
        return count;
    }

    // The defaulted comparison lets a test compare the whole list of requests at once, scene and
    // frame together.
    struct Request {
        SceneName scene;
        std::int64_t frame;
        bool operator==(const Request&) const = default;
    };
    // Members are destroyed in reverse order, so the engine goes before the content folder it was
    // given.
    velkar_test::TempContent content_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<Request> requests_;
};

TEST_F(InitializerTest, CreatesTheServicesInOrderEachOnItsOwnSurvivingObject) {
    Settings("[]", R"(, "networkManagerEnabled": true)");
    Start({.settings = {{"net.ping_host", "localhost"}}});
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    // The test's own scene manager came first; start-up's second one removed itself.
    // The stream manager adds its pool and the pool's prototype right after itself.
    const std::vector<std::string> expected = {
        "SceneManager",       "TimeManager",          "JsonManager",        "DataManager",
        "AudioGroupManager",  "AudioSettingsManager", "AudioStreamManager", "Pool_AudioStreams",
        "AudioStream_Prefab", "InputController",      "FrameHelpers",       "NetworkManager",
        "TapticManager"};
    // The comparison covers order and completeness: a missing, extra or displaced live root fails
    // it. Dropping destroyed roots leaves just the first SceneManager at the head.
    std::vector<std::string> live;
    for (engine::Object* root : engine_->SurvivingScene().Roots())
        if (!root->IsDestroyed()) live.push_back(root->Name());
    EXPECT_EQ(live, expected);
    EXPECT_NE(TimeManager::Instance(), nullptr);
    EXPECT_NE(InputController::Instance(), nullptr);
    EXPECT_NE(FrameHelpers::Instance(), nullptr);
    EXPECT_NE(NetworkManager::Instance(), nullptr);
    EXPECT_NE(TapticManager::Instance(), nullptr);
}

TEST_F(InitializerTest, StartUpRunsOnceHoweverOftenTheStartSceneLoads) {
    Settings("[]");
    Start();
    // Three frames are enough to leave the start scene for Level, so the next load really is a
    // return to it.
    Run(3);
    engine_->LoadScene("InitScene");
    EXPECT_EQ(engine_->ActiveScene().Find("Initializer"), nullptr);  // removed itself at once
    Run(3);
    EXPECT_EQ(Survivors("TimeManager"), 1);
    EXPECT_EQ(Survivors("DataManager"), 1);
    // Still the one request from the first start-up; the second visit to the start scene asked for
    // nothing.
    EXPECT_EQ(requests_.size(), 1u);
}

TEST_F(InitializerTest, WithoutLoadableServicesTheFirstSceneIsAskedForBeforeTheFirstFrame) {
    Settings("[]");
    Start();
    // With nothing to wait for, the request is made within Start, hence frame 0.
    EXPECT_EQ(requests_, (std::vector<Request>{{SceneName::Level, 0}}));
    Run(3);
    EXPECT_EQ(engine_->ActiveScene().Name(), "Level");
}

TEST_F(InitializerTest, ServicesLoadedAtTheirStartLetTheFirstSceneComeAtTheEndOfTheFirstFrame) {
    Service("Quick", "");
    Service("AlsoQuick", "");
    // The null entry between the two services is passed over and does not hold up the start.
    Settings(R"(["services/Quick", null, "services/AlsoQuick"])");
    Start();
    EXPECT_TRUE(requests_.empty());
    Run(1);
    // Even services that are loaded at once cost a frame: the request carries frame 1, where an
    // empty list gives 0.
    EXPECT_EQ(requests_, (std::vector<Request>{{SceneName::Level, 1}}));
}

TEST_F(InitializerTest, AServiceLoadedInFrameThreeLetsTheFirstSceneComeAtTheEndOfFrameFour) {
    Service("Slow", R"(, "loadedFromFrame": 3)");
    Settings(R"(["services/Slow"])");
    Start();
    // The service object is found in the start scene, not among the survivors, so it goes when
    // that scene is replaced.
    auto* service = engine_->ActiveScene().Find("Slow")->GetComponent<ScriptedService>();
    EXPECT_TRUE(service->started);
    EXPECT_EQ(service->callerName, "Initializer");
    Run(3);
    // The service already reports loaded in frame 3, but the request follows one frame after that
    // is noticed, so nothing may be recorded yet.
    EXPECT_TRUE(requests_.empty());
    Run(1);
    EXPECT_EQ(requests_, (std::vector<Request>{{SceneName::Level, 4}}));
}

TEST_F(InitializerTest, ALoadedServiceIsDestroyedAsFarAsItsFlagsSay) {
    Service("Kept", R"(, "loadedFromFrame": 2)");
    Service("ScriptGone", R"(, "loadedFromFrame": 2, "destroyScript": true)");
    Service("ObjectGone", R"(, "loadedFromFrame": 2, "destroyObject": true)");
    // Waiting holds back the first scene until the other three, loaded in frame 2, have been dealt
    // with, so their remains can be inspected while the start scene is still there.
    Service("Waiting", R"(, "loadedFromFrame": 5)");
    Settings(R"(["services/Kept", "services/ScriptGone", "services/ObjectGone", "services/Waiting"])");
    Start();
    Run(3);
    engine::Scene& scene = engine_->ActiveScene();
    ASSERT_NE(scene.Find("Kept"), nullptr);
    EXPECT_NE(scene.Find("Kept")->GetComponent<ScriptedService>(), nullptr);
    ASSERT_NE(scene.Find("ScriptGone"), nullptr);
    // Here the object stays and just its component is gone; with destroyObject the object itself
    // can no longer be found.
    EXPECT_EQ(scene.Find("ScriptGone")->GetComponent<ScriptedService>(), nullptr);
    EXPECT_EQ(scene.Find("ObjectGone"), nullptr);
    EXPECT_NE(scene.Find("Waiting"), nullptr);
    EXPECT_TRUE(requests_.empty());
    // Eight frames in all: Waiting reports loaded in frame 5, the request comes in frame 6, and
    // the change to Level is done by frame 8.
    Run(5);
    // What is left goes with the start scene.
    EXPECT_EQ(requests_, (std::vector<Request>{{SceneName::Level, 6}}));
    EXPECT_EQ(engine_->ActiveScene().Name(), "Level");
    EXPECT_EQ(engine_->ActiveScene().Find("Kept"), nullptr);
}

TEST_F(InitializerTest, ServicesThatCannotStartOrAreNoServicesAreSkippedWithAnError) {
    Service("Broken", R"(, "throwOnStart": true)");
    content_.Write("services/Plain.json", R"({"name": "Plain"})");
    Settings(R"(["services/Broken", "services/Plain"])");
    // The capture must exist before Start, because both errors are logged while the start scene
    // loads.
    engine::LogCapture log;
    Start();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no network for the service"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "services/Plain has no ServiceInitializer"), 1);
    // Neither entry is waited for, so the request comes at frame 0, just as with an empty list.
    EXPECT_EQ(requests_, (std::vector<Request>{{SceneName::Level, 0}}));
}

TEST_F(InitializerTest, OptionalServicesAreLeftOutWhenSwitchedOff) {
    Settings("[]", R"(, "inputManagerEnabled": false, "frameHelpersEnabled": false, "tapticEnabled": false)");
    Start();
    EXPECT_EQ(InputController::Instance(), nullptr);
    EXPECT_EQ(FrameHelpers::Instance(), nullptr);
    EXPECT_EQ(TapticManager::Instance(), nullptr);
    // No flag for this one is written here: it stays off unless switched on, whereas the three
    // above are on unless switched off.
    EXPECT_EQ(NetworkManager::Instance(), nullptr);
    // Checks that the object is missing as well, not just the instance.
    EXPECT_EQ(Survivors("InputController"), 0);
}

TEST_F(InitializerTest, WithoutASettingsAssetTheStartSceneIsAskedForAgainAndLoadsNothingTwice) {
    Start();
    // No settings file was written, so the request falls back to InitScene.
    EXPECT_EQ(requests_, (std::vector<Request>{{SceneName::InitScene, 0}}));
    Run(4);
    EXPECT_EQ(engine_->ActiveScene().Name(), "InitScene");
    EXPECT_EQ(Survivors("TimeManager"), 1);
    // Loading the start scene again does not start a second round, otherwise each load would
    // request the next without end.
    EXPECT_EQ(requests_.size(), 1u);
}

TEST_F(InitializerTest, AFirstSceneThatIsNoSceneIsAContentErrorOfTheSettings) {
    Settings("[]", "", "level");
    try {
        // The error passes out of the scene load and through Start. The subscription is already in
        // place by then, so the empty list at the end proves that no scene was requested before
        // the settings were rejected.
        Start();
        ADD_FAILURE() << "a first scene named level was accepted";
    } catch (const engine::ContentError& error) {
        // The error must name the file, the field and the rejected value, so that the person
        // editing the settings can find the mistake.
        EXPECT_NE(error.File().find("resources/AppCoreSettings.json"), std::string::npos) << error.File();
        EXPECT_EQ(error.Field(), "sceneManagement.firstSceneToLoad");
        EXPECT_NE(std::string(error.what()).find("\"level\""), std::string::npos) << error.what();
    }
    EXPECT_TRUE(requests_.empty());
}

TEST_F(InitializerTest, AConditionSwitchedOnWithoutAConditionRequestsNoScene) {
    // Written by hand because Settings cannot switch the condition on. A valid first scene is
    // given on purpose, to show that it is not used in place of the missing condition.
    content_.Write(
        "resources/AppCoreSettings.json",
        R"({"sceneManagement": {"firstSceneConditionEnabled": true, "firstSceneToLoad": "Level"}})");
    engine::LogCapture log;
    Start();
    Run(3);
    EXPECT_TRUE(requests_.empty());
    // One error, although three frames have run: the failure is not repeated each frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "firstSceneLoadCondition"), 1);
}

TEST_F(InitializerTest, TheShippedStartUpWaitsForTheSocialNetworkThenReportsTheLaunch) {
    Settings(R"(["services/AppInitializer"])");
    Start({.settings = {{"social.delay", "5"}}});
    Run(5);
    EXPECT_TRUE(requests_.empty());
    // The analytics manager is already there while the first scene is still being held back.
    ASSERT_NE(Pyxo::AnalyticsManager::Instance(), nullptr);
    // Completed as frame 5 began, found loaded at its end, asked for at the end of frame 6.
    Run(1);
    EXPECT_EQ(requests_, (std::vector<Request>{{SceneName::Level, 6}}));
    Run(3);
    EXPECT_EQ(engine_->ActiveScene().Name(), "Level");
    // It must also outlive the start scene, since Level has replaced it by now.
    EXPECT_NE(Pyxo::AnalyticsManager::Instance(), nullptr);
    EXPECT_EQ(engine::AnalyticsSdk::Current().DesignEventNames(),
              (std::vector<std::string>{"app_first_launch", "app_launch"}));
}

}  // namespace
}  // namespace AppCore
