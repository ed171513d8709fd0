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
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

    // Opens (or creates) dataDir/prefs.sqlite3. Throws StorageError when the folder cannot be
    // created, is locked by another store, or no database can be opened there at all.
    static std::unique_ptr<DeviceStore> Open(const std::string& dataDir);
    // A store that lives in memory only (runs without a data folder, tests).
    static std::unique_ptr<DeviceStore> OpenInMemory();

    ~DeviceStore();
    DeviceStore(const DeviceStore&) = delete;
    DeviceStore& operator=(const DeviceStore&) = delete;

    // The store of the running engine (opened by the storage module from the data folder).
    // Throws StorageError when it could not be opened, std::logic_error without an engine.
    static DeviceStore& Current();

    // Reads: an absent key, or a key that holds another kind, gives the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    std::optional<StoredKind> KindOf(std::string_view key);
    bool HasKey(std::string_view key);

    // Writes replace the key's value and kind. False (with an error logged naming the key and
    // the file) when the write could not be committed; nothing else is changed then.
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

    // "ok", or what SQLite's integrity check reports.
    std::string IntegrityCheck();
    // The database file ("" in memory).
    const std::string& Path() const { return path_; }
    int KeyCount();

private:
    DeviceStore() = default;
    struct Statements;

    void Prepare();
    bool Execute(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    sqlite3_stmt* FindRow(std::string_view key);
    void Close();

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::string path_;
    int lockFd_ = -1;
    int transactionDepth_ = 0;
};

}  // namespace engine
