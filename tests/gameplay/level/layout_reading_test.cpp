// The level scene names every layout of the game and reads one: the one it plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "appcore/persistence/data_container.h"
#include "appcore/persistence/data_manager.h"
#include "engine/core/content_error.h"
#include "engine/core/object_tree.h"
#include "gameplay/level/layout_check.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "support/temp_content.h"

namespace {

using velkar_test::LevelFixture;

// A layout the level scene names but the run does not play is not read, so each shipped one
// is read and checked here, as the level scene would before playing it.
TEST(LayoutReadingTest, EveryLayoutTheLevelSceneNamesReadsAndIsPlayable) {
    LevelFixture game;
    game.StartGame();
    const auto& levels = game.Manager().levels;
    ASSERT_GE(levels.size(), 30u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        ASSERT_NE(levels[i], nullptr) << "levels[" << i << "]";
        try {
            Velkar::CheckLayout(*levels[i]);
        } catch (const engine::ContentError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped content with the second layout's final point naming an object it does not have.
class BrokenSecondLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(
            std::string(VELKAR_SOURCE_DIR) + "/content", content.Root(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string layout = ReadText(content.Root() / "layouts/Level2.json");
        const std::string finalPoint = "\"finalPoint\": 6";
        const std::size_t at = layout.find(finalPoint);
        ASSERT_NE(at, std::string::npos);
        layout.replace(at, finalPoint.size(), "\"finalPoint\": 999");
        content.Write("layouts/Level2.json", layout);
    }

    velkar_test::TempContent content;
};

TEST_F(BrokenSecondLayout, TheGamePlaysTheOthersAndStopsOnItWhenItIsPlayedNamingTheFileAndField) {
    LevelFixture game({.contentDir = content.Dir()});
    game.StartGame();
    EXPECT_EQ(game.Manager().CurrentLayoutIndex(), 0);
    ASSERT_NE(game.Manager().CurrentLevel(), nullptr);

    AppCore::DataManager::Instance()->DataContainer().SetLevel(1);
    game.Manager().Restart();
    std::string message;
    try {
        game.Frames(60);
    } catch (const engine::ContentError& error) {
        message = error.what();
    }
    EXPECT_NE(message.find("layouts/Level2.json"), std::string::npos) << message;
    EXPECT_NE(message.find("finalPoint"), std::string::npos) << message;
    EXPECT_NE(message.find("999"), std::string::npos) << message;
}

}  // namespace
