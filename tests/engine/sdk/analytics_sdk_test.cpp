/*
 * Runs the analytics SDK inside a short-lived engine and checks its calls twice: first as records
 * in memory, then as JSON lines read back from analytics.jsonl. The data folder is declared
 * outside the engine's scope, so the log can be read after the engine is gone. A last test pins
 * the status names, one of which also appears in the log.
 */
#include "engine/sdk/analytics_sdk.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "log_lines.h"
#include "support/temp_content.h"

namespace engine {
namespace {

TEST(AnalyticsSdk, KeepsTheCallsInOrderAndWritesOneJsonObjectPerLine) {
    velkar_test::TempContent folder;
    {
        Engine engine({.fixedStep = 1.0 / 60, .dataDir = folder.Dir()});
        AnalyticsSdk& sdk = AnalyticsSdk::Current();
        EXPECT_FALSE(sdk.IsInitialized());
        sdk.Initialize();
        sdk.DesignEvent("app_launch");
        sdk.ProgressionEvent(ProgressionStatus::Complete, "level_4");
        sdk.DesignEvent("name with \"quotes\"\n");
        EXPECT_TRUE(sdk.IsInitialized());
        // Initialize is a record too, so three events make four records and the progression call
        // sits at index 2.
        ASSERT_EQ(sdk.Records().size(), 4u);
        EXPECT_EQ(sdk.Records()[2].kind, AnalyticsRecord::Kind::Progression);
        EXPECT_EQ(sdk.Records()[2].status, ProgressionStatus::Complete);
        EXPECT_EQ(sdk.DesignEventNames(), (std::vector<std::string>{"app_launch", "name with \"quotes\"\n"}));
    }
    const std::vector<std::string> lines = testing::LogLines(folder.Root() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]), nlohmann::json::parse(R"({"call": "initialize"})"));
    EXPECT_EQ(nlohmann::json::parse(lines[1]),
              nlohmann::json::parse(R"({"call": "design", "name": "app_launch"})"));
    EXPECT_EQ(nlohmann::json::parse(lines[2]),
              nlohmann::json::parse(R"({"call": "progression", "status": "complete", "name": "level_4"})"));
    // The name's line break must reach the file escaped; written raw, it would split this record
    // and give five lines.
    EXPECT_EQ(nlohmann::json::parse(lines[3])["name"], "name with \"quotes\"\n");
}

TEST(AnalyticsSdk, ProgressionStatusesHaveTheirNames) {
    EXPECT_STREQ(ProgressionStatusName(ProgressionStatus::Start), "start");
    EXPECT_STREQ(ProgressionStatusName(ProgressionStatus::Fail), "fail");
    EXPECT_STREQ(ProgressionStatusName(ProgressionStatus::Complete), "complete");
}

}  // namespace
}  // namespace engine
