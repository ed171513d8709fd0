// The game's data folder as a player meets it: the store is created at start, a damaged one
// is set aside and the game still starts, and a second game on the same folder is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include <sqlite3.h>

#include "app/velkar_process.h"
#include "engine/storage/device_store.h"
#include "support/read_all.h"
#include "support/scratch_mount.h"
#include "support/temp_content.h"

namespace fs = std::filesystem;

namespace {

using velkar_test::GameRun;

GameRun Start(const std::string& dataDir) {
    // fmt rather than +: GCC 12 warns falsely on chains of string concatenation at -O3.
    return velkar_test::RunVelkar(fmt::format("--headless --frames 10 --data-dir '{}'", dataDir));
}

using velkar_test::ReadAll;

class DataFolder : public ::testing::Test {
protected:
    velkar_test::TempContent dir_;
};

TEST_F(DataFolder, FirstStartCreatesAStoreOtherToolsCanRead) {
    GameRun run = Start((dir_.Root() / "fresh").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    fs::path store = dir_.Root() / "fresh" / "prefs.sqlite3";
    ASSERT_TRUE(fs::exists(store));
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
        std::string query = fmt::format("sqlite3 '{}' \"SELECT count(*) FROM prefs\"", store.string());
        std::FILE* pipe = popen(query.c_str(), "r");
        char line[64] = {};
        ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
        EXPECT_EQ(pclose(pipe), 0);
    }
    auto opened = engine::DeviceStore::Open((dir_.Root() / "fresh").string());
    EXPECT_EQ(opened->IntegrityCheck(), "ok");
}

TEST_F(DataFolder, DamagedStoreIsSetAsideAndTheGameStarts) {
    const std::string garbage = "a store scribbled over by something else";
    std::ofstream(dir_.Root() / "prefs.sqlite3", std::ios::binary) << garbage;

    GameRun run = Start(dir_.Dir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int moved = 0;
    for (const auto& entry : fs::directory_iterator(dir_.Root())) {
        if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) {
            ++moved;
            EXPECT_EQ(ReadAll(entry.path()), garbage);
        }
    }
    EXPECT_EQ(moved, 1);
    EXPECT_NE(ReadAll(dir_.Root() / "velkar.log").find("is damaged"), std::string::npos);
    auto fresh = engine::DeviceStore::Open(dir_.Dir());
    EXPECT_EQ(fresh->IntegrityCheck(), "ok");
}

TEST_F(DataFolder, SecondGameOnTheSameFolderIsRefused) {
    auto running = engine::DeviceStore::Open(dir_.Dir());
    running->SetInt("Level", 3);
    GameRun run = Start(dir_.Dir());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("in use by another Velkar process"), std::string::npos) << run.output;
    EXPECT_EQ(running->GetInt("Level"), 3);
}

// A folder the game cannot create or write in stops it with the folder's name, never an abort.
TEST_F(DataFolder, UnwritableFolderStopsTheGameNamingIt) {
    std::ofstream(dir_.Root() / "a file") << "not a folder";
    const std::string underAFile = (dir_.Root() / "a file" / "velkar").string();
    GameRun cannotCreate = Start(underAFile);
    EXPECT_EQ(cannotCreate.exitCode, 1) << cannotCreate.output;
    EXPECT_NE(cannotCreate.output.find(underAFile), std::string::npos) << cannotCreate.output;

    velkar_test::ScratchMount disk(1 << 20);
    if (!disk.Available()) GTEST_SKIP() << disk.Reason();
    ASSERT_TRUE(disk.SetReadOnly(true));
    GameRun readOnly = Start(disk.Dir());
    EXPECT_EQ(readOnly.exitCode, 1) << readOnly.output;
    EXPECT_NE(readOnly.output.find("cannot write in the data folder " + disk.Dir()), std::string::npos)
        << readOnly.output;
}

// Another program that keeps the store locked: the game waits, then stops saying so, and the
// player's progress is still there afterwards.
TEST_F(DataFolder, StoreHeldByAnotherProgramStopsTheGameAndKeepsProgress) {
    engine::DeviceStore::Open(dir_.Dir())->SetInt("Level", 4);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.Root() / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    sqlite3_exec(other,
                 "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 4; COMMIT",
                 nullptr, nullptr, nullptr);
    GameRun run = Start(dir_.Dir());
    sqlite3_close(other);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("is held by another program"), std::string::npos) << run.output;
    EXPECT_EQ(engine::DeviceStore::Open(dir_.Dir())->GetInt("Level"), 4);
    for (const auto& entry : fs::directory_iterator(dir_.Root()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
}

}  // namespace
