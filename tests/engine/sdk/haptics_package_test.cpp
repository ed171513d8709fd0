/*
 * Plays haptic requests through the package and compares what it remembers with what it writes to
 * haptics.log. Requests belong to the current engine's package, while the log belongs to the data
 * folder and so outlasts an engine. Two engines therefore run one after the other on the same
 * folder, and the file is read once both are gone. The last test runs without a data folder.
 */
#include "engine/sdk/haptics_package.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "log_lines.h"
#include "support/temp_content.h"

namespace engine {
namespace {

TEST(HapticsPackage, RecordsEveryRequestWithItsArgumentsAndAppendsItToTheLog) {
    velkar_test::TempContent folder;
    {
        Engine engine({.fixedStep = 1.0 / 60, .dataDir = folder.Dir()});
        Object& host = Object::Create("Crystal");
        // Moves the frame count to 1, the number both requests below must carry.
        engine.RunFrame();
        HapticsPackage& package = HapticsPackage::Current();
        package.Play(HapticFeedbackType::LightImpact, true, false, nullptr, -1);
        package.Play(HapticFeedbackType::Failure, false, true, &host, 2);

        ASSERT_EQ(package.Requests().size(), 2u);
        const HapticRequest& light = package.Requests()[0];
        EXPECT_EQ(light.type, HapticFeedbackType::LightImpact);
        EXPECT_TRUE(light.fallbackVibration);
        EXPECT_FALSE(light.controllerRumble);
        EXPECT_EQ(light.host, "");
        EXPECT_EQ(light.controllerIndex, -1);
        EXPECT_EQ(light.frame, 1);
        EXPECT_EQ(package.Requests()[1].host, "Crystal");
    }
    // A second run appends to what the first left.
    {
        // The new engine starts with an empty request list, so its count is 1 while the shared log
        // reaches 2 + 1 = 3 lines.
        Engine engine({.fixedStep = 1.0 / 60, .dataDir = folder.Dir()});
        HapticsPackage::Current().Play(HapticFeedbackType::SoftImpact, true, false, nullptr, -1);
        EXPECT_EQ(HapticsPackage::Current().Requests().size(), 1u);
    }
    const std::vector<std::string> lines = testing::LogLines(folder.Root() / "haptics.log");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "frame=1 type=LightImpact (4) fallbackVibration=on controllerRumble=off host=none "
              "controllerIndex=-1");
    EXPECT_EQ(
        lines[1],
        "frame=1 type=Failure (3) fallbackVibration=off controllerRumble=on host=Crystal controllerIndex=2");
    EXPECT_NE(lines[2].find("type=SoftImpact (8)"), std::string::npos);
}

TEST(HapticsPackage, WithoutADataFolderItKeepsRequestsInMemoryOnly) {
    Engine engine({.fixedStep = 1.0 / 60});
    EXPECT_EQ(HapticsPackage::Current().LogPath(), "");
    // Without a log to write to, Play must still record the request.
    HapticsPackage::Current().Play(HapticFeedbackType::None, true, false, nullptr, -1);
    EXPECT_EQ(HapticsPackage::Current().Requests().size(), 1u);
}

}  // namespace
}  // namespace engine
