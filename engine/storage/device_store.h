// engine::DeviceStore: the device key-value store. Small values (32-bit integers, 32-bit
// floats, strings) kept under string keys in one SQLite file, prefs.sqlite3, in the data
// folder. Every write is its own committed transaction (WAL journal, normal sync): when a Set
// returns, the value survives a crash or a kill of the process (only a power cut may lose the
// last writes; the file stays sound either way).
//
// Schema (other tools may read and write it; see the README):
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
//                       kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
//                       value NOT NULL) WITHOUT ROWID;
//   kind 'int' holds an INTEGER in the 32-bit range, 'float' a REAL, 'string' TEXT (UTF-8).
//
// One process at a time: the folder is locked while a store is open, and a second open of
// the same folder throws StorageError. A file that is not a database or fails its integrity
// check is moved aside (prefs.sqlite3.damaged-YYYYMMDDTHHMMSSZ), and a fresh store starts.
// Nothing else is damage: a file another program holds locked (after a bounded wait), a folder
// that cannot be written, a full disk or an I/O error throw StorageError and leave the file as
// it is.
//
// While the game runs, a write that cannot be committed (a full disk, an I/O error) is logged
// once with the file and the key and kept: reads see it, and it is written again before the
// next write and about once a second, until it is stored. What the file held stays readable.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class StoredKind { Int, Float, String };

class DeviceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // How long an open waits for another program that holds the file locked.
    static constexpr std::chrono::milliseconds kBusyWait{5000};

    // Opens (or creates) dataDir/prefs.sqlite3. Throws StorageError when the folder cannot be
    // created or written, is locked by another store, the file is held by another program for
    // longer than `busyWait`, or the file cannot be read (the message says which).
    static std::unique_ptr<DeviceStore> Open(const std::string& dataDir,
                                             std::chrono::milliseconds busyWait = kBusyWait);
    // A store that lives in memory only (runs without a data folder, tests).
    static std::unique_ptr<DeviceStore> OpenInMemory();

    ~DeviceStore();
    DeviceStore(const DeviceStore&) = delete;
    DeviceStore& operator=(const DeviceStore&) = delete;

    // The store of the running engine (opened by the storage module from the data folder).
    // Throws StorageError when it could not be opened; without an engine, a misuse that stops.
    static DeviceStore& Current();

    // Reads: an absent key, or a key that holds another kind, gives the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    std::optional<StoredKind> KindOf(std::string_view key);
    bool HasKey(std::string_view key);

    // Writes replace the key's value and kind. False (with an error logged once naming the key
    // and the file) when the write could not be committed now: the value is kept and written
    // again later (see the top of this file). A value equal to the default that a failed read
    // of the same key gave is not written, so an error never replaces a stored value.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Groups writes into one commit: all of them are stored or none. Nested scopes join the
    // outermost one. Commit() makes them durable; leaving without it rolls them back.
    class Transaction {
    public:
        explicit Transaction(DeviceStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool Commit();

    private:
        DeviceStore& store_;
        bool outermost_ = false;
        bool done_ = false;
    };

    // Writes the kept writes now, in one commit; true when none is left.
    bool RetryPendingWrites();
    bool HasPendingWrites() const { return pending_.deleteAll || !pending_.writes.empty(); }

    // "ok", or what SQLite's integrity check reports.
    std::string IntegrityCheck();
    // The database file ("" in memory).
    const std::string& Path() const { return path_; }
    // Keys in the file (kept writes not counted).
    int KeyCount();

private:
    DeviceStore() = default;
    struct Statements;
    using Value = std::variant<std::int32_t, float, std::string>;
    // A write: a value, or none for a deletion.
    struct Write {
        std::string key;
        std::optional<Value> value;
        bool all = false;  // delete every key
    };
    // Writes not yet committed, newest per key; deleteAll stands under them.
    struct Pending {
        bool deleteAll = false;
        std::map<std::string, std::optional<Value>, std::less<>> writes;
        void Add(const Write& write);
    };

    void Prepare();
    bool Execute(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    bool Apply(const Write& write);
    bool Store(Write write);
    void ReportFailedWrite(const std::string& key);
    void KeepGroupWrites();
    // Null when no write of the key is kept; else the kept value (none: deleted).
    const std::optional<Value>* PendingValue(std::string_view key) const;
    std::optional<Value> Read(std::string_view key, StoredKind kind, const Value& defaultValue);
    sqlite3_stmt* FindRow(std::string_view key);
    void Close();

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::string path_;
    int lockFd_ = -1;
    int transactionDepth_ = 0;
    std::vector<Write> group_;  // the writes of the open transaction
    bool groupFailed_ = false;
    Pending pending_;
    std::set<std::string, std::less<>> reported_;  // keys whose failure was logged
    // Keys whose last read failed, with the default it gave.
    std::map<std::string, Value, std::less<>> readAsDefault_;
    bool readFailed_ = false;
    std::string lastError_;
};

}  // namespace engine
