/*
 * Checks scene changes through the manager, both spread over frames and immediate, with their
 * events, interruptions and failures. The fixture turns each event into a line of text in one log
 * and marks the end of each frame with a bar, so a test can compare what was reported and when.
 * The active scene is also read from the engine itself, which shows whether the reports match what
 * happened. The last tests cover the lifetime of the instance and the scene names built by the
 * example condition.
 */
#include "appcore/foundation/scene_manager.h"

#include <gtest/gtest.h>

#include "appcore/foundation/first_scene_load_example_condition.h"
#include "content_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace AppCore {
namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        content_.Scene("InitScene");
        content_.Scene("Level");
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineOptions{.fixedStep = 1.0 / 60, .contentDir = content_.Dir()});
        // The start scene is loaded by the engine before the manager exists, so it leaves no lines
        // in the log.
        engine_->LoadScene("InitScene");
        engine::Object::Create("SceneManager").AddComponent<SceneManager>();
        manager_ = SceneManager::Instance();
        manager_->OnSceneLoadStartedEvent.Subscribe(this, [this](SceneName s) { Note("started", s); });
        // The text form of a float has six decimals, so the first three characters turn 0.900000
        // into 0.9 and leave small rounding errors out of the comparison.
        manager_->OnSceneLoadPercentChangedEvent.Subscribe(
            this + 1, [this](float p) { log_.push_back("percent " + std::to_string(p).substr(0, 3)); });
        manager_->OnSceneLoadEndedEvent.Subscribe(this + 2, [this](LoadSceneResult r, SceneName s) {
            Note(std::string("ended ") + engine::EnumName(r), s);
        });
    }

    void Note(const std::string& what, SceneName scene) {
        log_.push_back(what + " " + engine::EnumName(scene));
    }
    // The bar is added after the frame has run. Lines before the first bar therefore come from the
    // ChangeScene call itself, later ones from the frame that the next bar closes.
    void Frame() {
        engine_->RunFrame();
        log_.push_back("|");
    }
    // Asks the engine rather than the manager, so it is an independent check on CurrentScene and
    // on the events.
    std::string Loaded() const { return engine_->ActiveScene().Name(); }

    testing::ContentFolder content_;
    std::unique_ptr<engine::Engine> engine_;
    ISceneManager* manager_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(SceneManagerTest, AnAsynchronousChangeReportsStartProgressEachFrameAndTheEnd) {
    EXPECT_EQ(manager_->CurrentScene(), SceneName::InitScene);
    manager_->ChangeScene(SceneName::Level, true);
    // The fourth frame adds nothing but its bar, which shows that reporting stops once the load
    // has ended.
    for (int i = 0; i < 4; ++i)
        Frame();
    // The platform reads the file at the request, reports it read at the end of the first
    // frame and swaps the scenes at the end of the second; the third frame finds it done.
    const std::vector<std::string> expected = {"started Level",
                                               "percent 0.0",
                                               "percent 0.0",
                                               "|",
                                               "percent 0.9",
                                               "|",
                                               "ended Success Level",
                                               "|",
                                               "|"};
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(manager_->CurrentScene(), SceneName::Level);
    EXPECT_EQ(Loaded(), "Level");
    // The manager lives through the change.
    EXPECT_EQ(SceneManager::Instance(), manager_);
}

TEST_F(SceneManagerTest, ANewChangeInterruptsTheLoadInProgressWithTheNewScenesName) {
    manager_->ChangeScene(SceneName::Level, true);
    // After one frame the file is read but the scenes are not yet swapped, so Level can still be
    // dropped.
    Frame();
    // The interruption is reported before the new start and carries the name of the scene that
    // replaces the load, not of the one given up.
    manager_->ChangeScene(SceneName::InitScene, true);
    for (int i = 0; i < 3; ++i)
        Frame();
    const std::vector<std::string> expected = {"started Level",
                                               "percent 0.0",
                                               "percent 0.0",
                                               "|",
                                               "ended Interrupted InitScene",
                                               "started InitScene",
                                               "percent 0.0",
                                               "percent 0.0",
                                               "|",
                                               "percent 0.9",
                                               "|",
                                               "ended Success InitScene",
                                               "|"};
    EXPECT_EQ(log_, expected);
    // Level never became active; the scene is InitScene, loaded afresh.
    EXPECT_EQ(Loaded(), "InitScene");
}

TEST_F(SceneManagerTest, AChangeAfterAFinishedLoadIsNotAnInterruption) {
    manager_->ChangeScene(SceneName::Level, true);
    // Three frames are just enough for the end to be reported, so the next change finds no load in
    // progress.
    for (int i = 0; i < 3; ++i)
        Frame();
    log_.clear();
    manager_->ChangeScene(SceneName::InitScene, false);
    // No Interrupted line may come first, which would happen if the finished load were still held
    // as the current one.
    EXPECT_EQ(log_, (std::vector<std::string>{"started InitScene", "ended Success InitScene"}));
    EXPECT_EQ(Loaded(), "InitScene");
}

TEST_F(SceneManagerTest, AnImmediateChangeStartsAndEndsInTheSameCall) {
    manager_->ChangeScene(SceneName::Level, false);
    // An immediate change reports no percentages, and both events arrive before the call returns.
    EXPECT_EQ(log_, (std::vector<std::string>{"started Level", "ended Success Level"}));
    EXPECT_EQ(Loaded(), "Level");
}

TEST_F(SceneManagerTest, AnImmediateChangeSupersedesAnAsynchronousOne) {
    manager_->ChangeScene(SceneName::Level, true);
    manager_->ChangeScene(SceneName::InitScene, false);
    // Three frames would have been enough for the asynchronous load of Level to finish, had it
    // still been going.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Loaded(), "InitScene");
    EXPECT_EQ(log_.back(), "|");
    // The dropped load must neither replace the new scene nor report a success later on.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "ended Success Level"), 0);
}

TEST_F(SceneManagerTest, AFailedChangeLeavesNothingOfTheLoadItInterrupted) {
    // The fixture has already loaded InitScene, so removing its file leaves the active scene alone
    // and makes just the next change to it fail.
    std::filesystem::remove(content_.Dir() + "/scenes/InitScene.json");
    engine::LogCapture capture;
    // Both forms of the failing change are tried. The second pass can begin from the same state
    // because the first one leaves InitScene active.
    for (const bool async : {true, false}) {
        SCOPED_TRACE(async);
        log_.clear();
        manager_->ChangeScene(SceneName::Level, true);
        Frame();
        manager_->ChangeScene(SceneName::InitScene, async);
        for (int i = 0; i < 3; ++i)
            Frame();
        // InitScene is the scene that was there all along: its reload failed, and the interrupted
        // Level was not allowed to finish in its place.
        EXPECT_EQ(Loaded(), "InitScene");
        EXPECT_EQ(std::count(log_.begin(), log_.end(), "ended Success Level"), 0);
        EXPECT_EQ(log_.back(), "|");
        // The log is cleared at the top of each pass, so this means one failure report per
        // attempt.
        EXPECT_EQ(std::count(log_.begin(), log_.end(), "ended Failed InitScene"), 1);
    }
}

TEST_F(SceneManagerTest, TheNameFormMatchesCaseSensitivelyBeforeAnythingHappens) {
    // The explicit std::string selects the overload that takes a name. A name differing in case
    // alone is refused, whether the change is asynchronous or not.
    EXPECT_THROW(manager_->ChangeScene(std::string("level"), true), std::invalid_argument);
    EXPECT_THROW(manager_->ChangeScene(std::string("Level_0"), false), std::invalid_argument);
    // The name is checked before the start event, so a refused call leaves subscribers without an
    // unfinished load to follow.
    EXPECT_TRUE(log_.empty());
    manager_->ChangeScene(std::string("Level"), false);
    EXPECT_EQ(Loaded(), "Level");
}

TEST_F(SceneManagerTest, PlatformErrorsAreLoggedAndReportedAsFailed) {
    std::filesystem::remove(content_.Dir() + "/scenes/Level.json");
    engine::LogCapture capture;
    manager_->ChangeScene(SceneName::Level, false);
    manager_->ChangeScene(SceneName::Level, true);
    // A missing file is noticed at the request, so the asynchronous form also ends within the
    // call, with no percentages and no frame run.
    EXPECT_EQ(log_, (std::vector<std::string>{"started Level", "ended Failed Level", "started Level",
                                              "ended Failed Level"}));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Level.json"), 2);
    // After a failure the manager must not count itself as loading, or the next change would be
    // treated as an interruption.
    EXPECT_FALSE(static_cast<SceneManager*>(manager_)->IsLoading());
    Frame();
    EXPECT_EQ(Loaded(), "InitScene");
}

TEST_F(SceneManagerTest, ASceneThatIsNoSceneNameIsAnArgumentError) {
    content_.Scene("Menu");
    // Loaded through the engine, which takes plain names; CurrentScene then has to turn Menu into
    // a SceneName and finds no such member.
    engine_->LoadScene("Menu");
    EXPECT_THROW(manager_->CurrentScene(), std::invalid_argument);
}

TEST_F(SceneManagerTest, ASecondManagerRemovesItsOwnObject) {
    engine::Object& second = engine::Object::Create("SceneManager 2");
    second.AddComponent<SceneManager>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(SceneManager::Instance(), manager_);
}

TEST(SceneManagerInstance, IsNoneBeforeOneIsMadeAndAfterItsEngineIsGone) {
    {
        engine::Engine engine({.fixedStep = 1.0 / 60});
        EXPECT_EQ(SceneManager::Instance(), nullptr);
        engine::Object::Create("SceneManager").AddComponent<SceneManager>();
        // The block ends here and destroys the engine with its objects; afterwards the instance
        // must read as null and not point at the destroyed manager.
        EXPECT_NE(SceneManager::Instance(), nullptr);
    }
    EXPECT_EQ(SceneManager::Instance(), nullptr);
}

TEST(FirstSceneLoadExampleCondition, BuildsTheNumberedNameAndRejectsWhatIsNoScene) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    auto& condition =
        engine::Object::Create("Condition").AddComponent<DaradEzivoduvora::FirstSceneLoadExampleCondition>();
    struct Case {
        int level, offset, total;
        const char* name;
    };
    // With a count of 10, level 13 and offset 1 leave 4. For -13 the remainder is -3, because in
    // C++ it takes the sign of the dividend, so negative levels give a name with a minus sign.
    const Case cases[] = {
        {0, 0, 10, "\"Level_0\""}, {13, 1, 10, "\"Level_4\""}, {-13, 0, 10, "\"Level_-3\""}};
    for (const Case& c : cases) {
        condition.currentLevelInLevelManager = c.level;
        condition.offset = c.offset;
        condition.totalLevelsCount = c.total;
        try {
            // None of the built names is a scene, so the call must throw; the quoted name in its
            // message is how the test sees what was built.
            condition.GetSceneName();
            ADD_FAILURE() << c.name;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
    }
    // A count of zero must be refused before the remainder is taken, as dividing by zero is
    // undefined.
    condition.totalLevelsCount = 0;
    EXPECT_THROW(condition.GetSceneName(), std::invalid_argument);
    // The prefix alone, without a number, is never a member either.
    condition.sceneNameStartsWith = "Level";
    // Level -13 and offset 0 remain from the last case. With a count of 1 the remainder is 0, and
    // this number is still appended, so the result is not the valid name Level.
    condition.totalLevelsCount = 1;
    EXPECT_THROW(condition.GetSceneName(), std::invalid_argument);
}

}  // namespace
}  // namespace AppCore
