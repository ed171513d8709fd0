/*
 * Exercises a typed key-value store kept in one SQLite file per data folder, from plain reads and
 * defaults up to the engine's own use of it. Tests on disk follow one path: a TempContent folder,
 * a store opened and written, that store closed by leaving its scope or by reset, then a new store
 * that must read the same values. The closing step matters, because a folder has one holder at a
 * time and a second open throws StorageError. Helpers reach the file directly to edit it, compare
 * its bytes or find copies moved aside.
 */
#include "engine/storage/device_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/storage_module.h"
#include "support/fixed_step_options.h"
#include "support/temp_content.h"

namespace fs = std::filesystem;
using engine::DeviceStore;

namespace {

using velkar_test::TempContent;

// The store's file in a data folder.
std::string StoreFile(const TempContent& dir) {
    return (dir.Root() / "prefs.sqlite3").string();
}

// Built with fmt: GCC 12 warns falsely on "literal" + std::to_string(...) at -O3.
std::string Numbered(const char* prefix, int i) {
    return fmt::format("{}{}", prefix, i);
}

// Binary mode keeps the bytes unchanged, so two files can be compared exactly. A file that cannot
// be opened gives an empty string, not a failure.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs SQL on a store file behind the store's back, as another tool would.
void EditFile(const std::string& path, const std::string& sql) {
    // An ASSERT here returns from this helper only: the test is marked as failed, but its caller
    // goes on to the next statement.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // SQLite leaves the message null on success. It is copied before sqlite3_free so that the last
    // assertion can still print it after the connection is closed.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Lists the full paths of damaged stores kept in the folder. The write-ahead log and shared-memory
// companions are left out, so one moved store counts as one entry however many files went with it.
std::vector<std::string> MovedAside(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

}  // namespace

// Each kind reads back what was written; every other kind, and an absent key, give the default.
TEST(DeviceStore, KindsAndDefaults) {
    auto store = DeviceStore::OpenInMemory();
    ASSERT_TRUE(store->SetInt("i", -7));
    ASSERT_TRUE(store->SetFloat("f", 0.1f));
    ASSERT_TRUE(store->SetString("s", "text"));

    // The getters below are called with 42, 9.5 and "dflt", so one of these in a row means the
    // read fell back to its default. Key "i" holds the int -7: GetInt gives -7, while GetFloat
    // gives 9.5 and GetString gives "dflt".
    struct Case {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"i", -7, 9.5f, "dflt"},
        {"f", 42, 0.1f, "dflt"},
        {"s", 42, 9.5f, "text"},
        {"absent", 42, 9.5f, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, 42), c.asInt);
        // Exact equality is meant: SQLite keeps reals as doubles, and a double holds any float
        // value without rounding.
        EXPECT_EQ(store->GetFloat(c.key, 9.5f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "dflt"), c.asString);
    }
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetString("absent"), "");

    // A write replaces the kind as well as the value.
    ASSERT_TRUE(store->SetString("i", "now text"));
    // The old -7 must not show through: the key now holds a string, so an int read gives the
    // default passed here.
    EXPECT_EQ(store->GetInt("i", 1), 1);
    EXPECT_EQ(store->KindOf("i"), engine::StoredKind::String);

    EXPECT_TRUE(store->HasKey("f"));
    ASSERT_TRUE(store->DeleteKey("f"));
    EXPECT_FALSE(store->HasKey("f"));
    EXPECT_TRUE(store->HasKey("s"));
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_EQ(store->KeyCount(), 0);
}

// Keys and values are data, never SQL; limits and odd texts survive a reopen exactly.
TEST(DeviceStore, ValuesSurviveReopen) {
    TempContent dir;
    // If this key were pasted into a statement, its quote would end the literal and the rest would
    // run as SQL. The final KeyCount would then not hold.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    // The explicit length keeps the zero byte and the "b" after it; built from the literal alone,
    // the string would stop at "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = DeviceStore::Open(dir.Dir());
        ASSERT_TRUE(store->SetInt(hostile, std::numeric_limits<std::int32_t>::min()));
        ASSERT_TRUE(store->SetInt("max", std::numeric_limits<std::int32_t>::max()));
        ASSERT_TRUE(store->SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
        ASSERT_TRUE(store->SetFloat("inf", -std::numeric_limits<float>::infinity()));
        ASSERT_TRUE(store->SetString("unicode \xC3\xA9", "\xE2\x82\xAC \"quoted\""));
        ASSERT_TRUE(store->SetString("empty", ""));
        ASSERT_TRUE(store->SetString(withNul, withNul));
        // SQLite turns a bound NaN into NULL, which could not be read back as a float. The store
        // refuses it with false and a log line, and the key is not created.
        engine::LogCapture log;
        EXPECT_FALSE(store->SetFloat("nan", std::nanf("")));
        EXPECT_TRUE(log.Contains("'nan' cannot hold a float that is not a number"));
    }
    // The first store was closed at the end of the scope above, so the folder is free and these
    // values come from the file.
    auto store = DeviceStore::Open(dir.Dir());
    EXPECT_EQ(store->GetInt(hostile), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("unicode \xC3\xA9"), "\xE2\x82\xAC \"quoted\"");
    // HasKey tells a stored empty string from an absent key, and the read below must give the
    // stored text, not the default.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "dflt"), "");
    EXPECT_EQ(store->GetString(withNul), withNul);
    EXPECT_FALSE(store->HasKey("nan"));
    // Seven writes succeeded: the hostile key, max, tiny, inf, the unicode key, empty and the key
    // with a zero byte. The refused "nan" adds nothing.
    EXPECT_EQ(store->KeyCount(), 7);
    EXPECT_EQ(store->IntegrityCheck(), "ok");
}

// Rows written by another tool that break the schema's promises read as the default, with a
// warning naming the key and the file.
TEST(DeviceStore, HandEditedRowsOfTheWrongShape) {
    TempContent dir;
    // Opened just to create the file and its table. The returned store is destroyed at the end of
    // this statement, which frees the folder for the edit and the next open.
    DeviceStore::Open(dir.Dir());
    // 4294967296 is 2 to the power 32: cut to 32 bits it would read as 0, so getting the default 5
    // shows that the range is checked.
    EditFile(StoreFile(dir),
             "INSERT INTO prefs VALUES ('big', 'int', 4294967296), ('word', 'int', 'seven'),"
             " ('num', 'float', 'x'), ('three', 'float', 3), ('blob', 'string', x'00')");
    auto store = DeviceStore::Open(dir.Dir());
    engine::LogCapture log;
    EXPECT_EQ(store->GetInt("big", 5), 5);
    EXPECT_EQ(store->GetInt("word", 5), 5);
    EXPECT_EQ(store->GetFloat("num", 2.0f), 2.0f);
    // A whole number in a float row is converted, not refused, so this read gives 3 and no
    // warning.
    EXPECT_EQ(store->GetFloat("three"), 3.0f);
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "key 'word' is an int but holds no 32-bit integer"), 1);
    // The path appears once for each refused row: big, word, num and blob. The capture began after
    // the open, so it holds what the reads logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, StoreFile(dir)), 4);
}

// A nested transaction belongs to the one around it. The inner Commit reports success, yet both
// keys vanish when the outer scope ends without its own Commit; the second block commits and keeps
// both.
TEST(DeviceStore, TransactionCommitsAllOrNothing) {
    auto store = DeviceStore::OpenInMemory();
    {
        DeviceStore::Transaction transaction(*store);
        store->SetInt("a", 1);
        {
            DeviceStore::Transaction inner(*store);
            store->SetInt("b", 2);
            EXPECT_TRUE(inner.Commit());
        }
    }  // the outer scope never committed
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    {
        DeviceStore::Transaction transaction(*store);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        EXPECT_TRUE(transaction.Commit());
    }
    // The sum is 3 only if both values were kept: a missing key reads as 0 and would give 1 or 2.
    EXPECT_EQ(store->GetInt("a") + store->GetInt("b"), 3);
}

// A damaged file is kept under a new name (both paths in the error) and a fresh store starts.
TEST(DeviceStore, DamagedFileIsMovedAside) {
    // Each damage function gets the path of the store's file in a new folder where no store exists
    // yet, and leaves a file there that Open must reject.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& path) { std::ofstream(path, std::ios::binary) << "these are not the bytes"; }},
        {"torn page",
         [](const std::string& path) {
             {
                 // The store has its own scope so that it is closed before its file is
                 // overwritten. 400 values of 100 bytes take at least 40,000 bytes, so the 16,384
                 // bytes written from offset 4096 replace stored pages and do not merely extend
                 // the file.
                 auto store = DeviceStore::Open(fs::path(path).parent_path().string());
                 for (int i = 0; i < 400; ++i)
                     store->SetString(Numbered("key", i), std::string(100, 'v'));
             }
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             // Every page after the first (the root pages' headers among them) is garbage.
             file.seekp(4096);
             file << std::string(4 * 4096, '\x5a');
         }},
        {"a table of another shape",
         [](const std::string& path) { EditFile(path, "CREATE TABLE prefs (name TEXT, data BLOB)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempContent dir;
        std::string path = StoreFile(dir);
        c.damage(path);
        // Taken before Open, which moves this file and puts a new one at the same path.
        std::string damagedBytes = ReadAll(path);

        engine::LogCapture log;
        auto store = DeviceStore::Open(dir.Dir());
        std::vector<std::string> moved = MovedAside(dir.Dir());
        // An ASSERT, since the lines below index moved[0].
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(ReadAll(moved[0]) == damagedBytes) << "the moved file differs from the damaged one";
        ASSERT_EQ(log.Count(engine::LogLevel::Error, "The device store " + path + " is damaged"), 1);
        EXPECT_TRUE(log.Contains("moved aside to " + moved[0]));

        EXPECT_EQ(store->KeyCount(), 0);
        ASSERT_TRUE(store->SetInt("Level", 3));
        // Closes the fresh store so the folder can be opened again. That reopen must find it
        // sound: Level is still 3 and no second file has been moved aside.
        store.reset();
        EXPECT_EQ(DeviceStore::Open(dir.Dir())->GetInt("Level"), 3);
        EXPECT_EQ(MovedAside(dir.Dir()).size(), 1u);
    }
}

// One store per data folder, whether the second opener is this process or another one.
TEST(DeviceStore, SecondOpenOfAFolderIsRefused) {
    TempContent dir;
    auto store = DeviceStore::Open(dir.Dir());
    store->SetInt("Money", 10);
    try {
        DeviceStore::Open(dir.Dir());
        FAIL() << "a second open succeeded";
    } catch (const engine::StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("is in use by another Velkar process"), std::string::npos);
    }

    // The child tries the same open and reports through its exit code: 0 if it succeeded, 3 if it
    // was refused. It leaves by _exit so that it runs none of the exit handlers and destructors
    // inherited from the test process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            DeviceStore::Open(dir.Dir());
            _exit(0);
        } catch (const engine::StorageError&) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // The two refused opens must not have disturbed the store that holds the folder.
    EXPECT_EQ(store->GetInt("Money"), 10);
}

// A process killed in the middle of a burst of writes leaves a sound store that holds every
// value whose write had returned.
TEST(DeviceStore, KillMidBurstLosesNothingThatWasStored) {
    TempContent dir;
    // The child sends each number through this pipe once its writes have returned, so the parent
    // knows what must be on disk at the moment of the kill.
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        auto store = DeviceStore::Open(dir.Dir());
        for (std::int32_t i = 0;; ++i) {
            // Even numbers are stored as strings and odd ones as ints: 4 gives k4 = "value 4", 5
            // gives k5 = 5. The checks after the kill use the same split.
            bool ok = i % 2 ? store->SetInt(Numbered("k", i), i)
                            : store->SetString(Numbered("k", i), Numbered("value ", i));
            // Written before the acknowledgement, so the stored "last" is never behind what the
            // parent has read. It can be ahead if the kill falls between the two, hence the
            // EXPECT_GE below.
            store->SetInt("last", i);
            if (!ok || write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent must drop its own writing end, or the draining loop after the kill would wait
    // forever instead of seeing the end of the pipe.
    close(acks[1]);
    std::int32_t last = -1;
    // Waits for number 150, so the kill comes after at least 151 rounds while the child is still
    // writing.
    while (last < 150) {
        ASSERT_EQ(read(acks[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Acknowledgements already in the pipe were for writes that had returned.
    std::int32_t value;
    while (read(acks[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        last = value;
    close(acks[0]);

    auto store = DeviceStore::Open(dir.Dir());
    EXPECT_EQ(store->IntegrityCheck(), "ok");
    EXPECT_GE(store->GetInt("last", -1), last);
    // Every acknowledged number is checked, not just the newest. The default -1 matches none of
    // them, so a lost int cannot pass unnoticed.
    for (std::int32_t i = 0; i <= last; ++i) {
        std::string key = Numbered("k", i);
        if (i % 2) {
            ASSERT_EQ(store->GetInt(key, -1), i) << key;
        } else {
            ASSERT_EQ(store->GetString(key), Numbered("value ", i)) << key;
        }
    }
}

// The engine opens the store of its data folder; without a folder it keeps values in memory.
TEST(StorageModule, EngineOpensTheDataFolderStore) {
    TempContent dir;
    {
        // The engine lives in its own scope: its end releases the folder, which the next engine
        // needs in order to open the same file.
        engine::Engine engine(velkar_test::FixedStepOptions({.data = dir.Dir()}));
        DeviceStore::Current().SetInt("Level", 4);
        EXPECT_EQ(DeviceStore::Current().Path(), StoreFile(dir));
    }
    {
        engine::Engine engine(velkar_test::FixedStepOptions({.data = dir.Dir()}));
        EXPECT_EQ(DeviceStore::Current().GetInt("Level"), 4);
        // The running engine holds the folder, so a direct open is refused like any second one.
        EXPECT_THROW(DeviceStore::Open(dir.Dir()), engine::StorageError);
    }
    {
        // The folder is held by someone else: the engine starts, and asking for the store says why.
        auto holder = DeviceStore::Open(dir.Dir());
        engine::LogCapture log;
        engine::Engine engine(velkar_test::FixedStepOptions({.data = dir.Dir()}));
        auto* storage = engine.Module<engine::StorageModule>();
        ASSERT_NE(storage, nullptr);
        EXPECT_FALSE(storage->IsOpen());
        EXPECT_NE(storage->OpenError().find("in use by another Velkar process"), std::string::npos);
        EXPECT_TRUE(log.Contains("The device store cannot be opened"));
        // Current throws here and does not fall back to a store in memory, where writes would be
        // lost without notice.
        EXPECT_THROW(DeviceStore::Current(), engine::StorageError);
    }
    {
        engine::Engine engine(velkar_test::FixedStepOptions());
        EXPECT_EQ(DeviceStore::Current().Path(), "");
        // The 4 saved in the folder is not visible here, so the key reads as the default 0.
        EXPECT_EQ(DeviceStore::Current().GetInt("Level"), 0);
    }
}
