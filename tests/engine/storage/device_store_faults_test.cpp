// The device store under faults that are not damage: another program holding the file, a
// folder that cannot be written, a full disk, I/O errors and a write-ahead log that cannot
// grow. None of them moves, truncates or replaces the file; what it held stays readable.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/device_store.h"
#include "faulty_vfs.h"
#include "support/scratch_mount.h"
#include "support/temp_content.h"

namespace fs = std::filesystem;
using engine::DeviceStore;
using storage_test::FaultyVfs;

namespace {

constexpr std::chrono::milliseconds kShortWait{100};

// Another program's connection to a store file.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
    }
    ~OtherProgram() { sqlite3_close(db_); }
    void Run(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
    }
    // The committed value of a key as the file holds it ("" when absent).
    std::string Value(const std::string& key) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

// Level 12 and Money 340 stored in a closed store of the folder.
void StoreProgress(const std::string& dir) {
    auto store = DeviceStore::Open(dir);
    ASSERT_TRUE(store->SetInt("Level", 12));
    ASSERT_TRUE(store->SetInt("Money", 340));
}

void ExpectProgress(const std::string& dir) {
    auto store = DeviceStore::Open(dir);
    EXPECT_EQ(store->GetInt("Level", -1), 12);
    EXPECT_EQ(store->GetInt("Money", -1), 340);
}

bool NothingMovedAside(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return false;
    return true;
}

std::string OpenError(const std::string& dir) {
    try {
        DeviceStore::Open(dir, kShortWait);
    } catch (const engine::StorageError& error) {
        return error.what();
    }
    return "";
}

bool Mentions(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// A program that keeps the file locked is waited for, then named; the file is untouched.
TEST(DeviceStoreFaults, FileHeldByAnotherProgramStopsTheOpenAndIsLeftAlone) {
    velkar_test::TempContent dir;
    StoreProgress(dir.Dir());
    const std::string path = (dir.Root() / DeviceStore::kFileName).string();
    {
        OtherProgram other(path);
        other.Run("PRAGMA locking_mode = EXCLUSIVE");
        other.Run("BEGIN EXCLUSIVE; UPDATE prefs SET value = value WHERE key = 'Level'; COMMIT");
        const std::string error = OpenError(dir.Dir());
        EXPECT_TRUE(Mentions(error, "held by another program")) << error;
        EXPECT_TRUE(Mentions(error, path)) << error;
        EXPECT_TRUE(NothingMovedAside(dir.Dir()));
    }
    ExpectProgress(dir.Dir());
}

// As root ignores permission bits, the folder is a file system mounted read-only.
TEST(DeviceStoreFaults, ReadOnlyFolderIsAClearErrorAndKeepsTheStore) {
    velkar_test::ScratchMount disk(1 << 20);
    if (!disk.Available()) GTEST_SKIP() << disk.Reason();
    const std::string withStore = disk.Dir() + "/game";
    const std::string empty = disk.Dir() + "/empty";
    StoreProgress(withStore);
    fs::create_directories(empty);
    ASSERT_TRUE(disk.SetReadOnly(true));
    for (const std::string& dir : {withStore, empty}) {
        SCOPED_TRACE(dir);
        const std::string error = OpenError(dir);
        EXPECT_TRUE(Mentions(error, dir)) << error;
        EXPECT_TRUE(Mentions(error, "writ")) << error;
    }
    ASSERT_TRUE(disk.SetReadOnly(false));
    EXPECT_TRUE(NothingMovedAside(withStore));
    ExpectProgress(withStore);
}

// A real full disk mid-run: the refused write is logged once, kept and readable, the file keeps
// what it had, and the write lands once there is room again.
TEST(DeviceStoreFaults, FullDiskKeepsTheWriteUntilThereIsRoom) {
    velkar_test::ScratchMount disk(256 << 10);
    if (!disk.Available()) GTEST_SKIP() << disk.Reason();
    const std::string dir = disk.Dir() + "/game";
    StoreProgress(dir);
    auto store = DeviceStore::Open(dir);
    OtherProgram other(store->Path());
    disk.Fill();

    engine::LogCapture log;
    const std::string big(96 << 10, 'v');
    EXPECT_FALSE(store->SetString("Replay", big));
    EXPECT_FALSE(store->SetString("Replay", big + "2"));
    EXPECT_FALSE(store->SetInt("Level", 13));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot store 'Replay'"), 1);
    EXPECT_TRUE(Mentions(log.Lines().front().message, store->Path()));
    EXPECT_EQ(store->GetString("Replay"), big + "2");
    EXPECT_EQ(store->GetInt("Level"), 13);
    EXPECT_EQ(other.Value("Level"), "12");
    EXPECT_EQ(other.Value("Replay"), "");
    EXPECT_FALSE(store->RetryPendingWrites());

    disk.Drain();
    EXPECT_TRUE(store->RetryPendingWrites());
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(other.Value("Level"), "13");
    EXPECT_EQ(other.Value("Replay"), big + "2");
    EXPECT_TRUE(NothingMovedAside(dir));
}

// Faults from a file system that fails chosen calls: each leaves the stored values intact.
class DeviceStoreVfsFaults : public ::testing::Test {
protected:
    void SetUp() override { StoreProgress(dir_.Dir()); }

    velkar_test::TempContent dir_;
    FaultyVfs vfs_;  // before the stores: they close before it goes
};

TEST_F(DeviceStoreVfsFaults, WriteErrorsAreKeptAndWrittenAtTheNextChance) {
    struct Case {
        const char* name;
        void (*fail)(FaultyVfs&);
    };
    const Case cases[] = {
        {"I/O error", [](FaultyVfs& vfs) { vfs.FailWrites(SQLITE_IOERR_WRITE); }},
        {"full disk", [](FaultyVfs& vfs) { vfs.FailWrites(SQLITE_FULL); }},
        {"log cannot grow", [](FaultyVfs& vfs) { vfs.FailLogGrowth(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = DeviceStore::Open(dir_.Dir());
        c.fail(vfs_);
        engine::LogCapture log;
        EXPECT_FALSE(store->SetInt("Money", 341));
        EXPECT_FALSE(store->SetInt("Money", 342));
        EXPECT_FALSE(store->DeleteKey("Level"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot store 'Money'"), 1);
        EXPECT_EQ(store->GetInt("Money"), 342);
        EXPECT_FALSE(store->HasKey("Level"));
        {
            OtherProgram other(store->Path());
            EXPECT_EQ(other.Value("Money"), "340");
            EXPECT_EQ(other.Value("Level"), "12");
        }
        vfs_.Heal();
        // The next write stores the kept ones first.
        EXPECT_TRUE(store->SetInt("Level", 12));
        EXPECT_FALSE(store->HasPendingWrites());
        EXPECT_EQ(store->GetInt("Money"), 342);
        ASSERT_TRUE(store->SetInt("Money", 340));
    }
    ExpectProgress(dir_.Dir());
}

// A group of writes (a value and its tamper check) that the disk refuses is kept whole.
TEST_F(DeviceStoreVfsFaults, ARefusedGroupIsKeptWhole) {
    auto store = DeviceStore::Open(dir_.Dir());
    vfs_.FailLogGrowth(true);
    {
        DeviceStore::Transaction group(*store);
        store->SetInt("Level", 13);
        store->SetString("Level_encryption_check", std::string(8192, 'c'));
        store->SetInt("Level_used_key", 4);
        EXPECT_FALSE(group.Commit());
    }
    EXPECT_EQ(store->GetInt("Level"), 13);
    EXPECT_EQ(store->GetInt("Level_used_key"), 4);
    vfs_.Heal();
    EXPECT_TRUE(store->RetryPendingWrites());
    store.reset();
    auto reopened = DeviceStore::Open(dir_.Dir());
    EXPECT_EQ(reopened->GetInt("Level"), 13);
    EXPECT_EQ(reopened->GetString("Level_encryption_check").size(), 8192u);
    EXPECT_EQ(reopened->GetInt("Level_used_key"), 4);
}

// A store that cannot be read at start is not damaged: a clear error, and the file stays.
TEST_F(DeviceStoreVfsFaults, ReadErrorAtOpenIsNotDamage) {
    vfs_.FailReads(true);
    const std::string error = OpenError(dir_.Dir());
    EXPECT_TRUE(Mentions(error, "cannot read the device store")) << error;
    EXPECT_GT(vfs_.Failures(), 0);
    vfs_.Heal();
    EXPECT_TRUE(NothingMovedAside(dir_.Dir()));
    ExpectProgress(dir_.Dir());
}

// A default read because of an error is not written back over the stored value.
TEST_F(DeviceStoreVfsFaults, ADefaultFromAFailedReadIsNotWrittenBack) {
    auto store = DeviceStore::Open(dir_.Dir());
    {
        // Another program's commit makes the store read the file again.
        OtherProgram other(store->Path());
        other.Run("UPDATE prefs SET value = 14 WHERE key = 'Level'");
    }
    vfs_.FailReads(true);
    const int level = store->GetInt("Level", 0);
    vfs_.Heal();
    if (vfs_.Failures() == 0) GTEST_SKIP() << "the read was served from memory";
    EXPECT_EQ(level, 0);
    EXPECT_TRUE(store->SetInt("Level", level));
    EXPECT_EQ(store->GetInt("Level", 0), 14);
}
