#include "engine/storage/device_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder_sync.h"
#include "engine/storage/storage_module.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    " value NOT NULL) WITHOUT ROWID";

const char* KindText(StoredKind kind) {
    switch (kind) {
        case StoredKind::Int:
            return "int";
        case StoredKind::Float:
            return "float";
        case StoredKind::String:
            return "string";
    }
    return "string";
}

std::optional<StoredKind> KindFromText(std::string_view text) {
    if (text == "int") return StoredKind::Int;
    if (text == "float") return StoredKind::Float;
    if (text == "string") return StoredKind::String;
    return std::nullopt;
}

// Runs SQL that takes no parameters; "" on success, else SQLite's message.
std::string Run(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
    std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return text.empty() ? "unknown SQLite error" : text;
}

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves the damaged file, and its journal files with it, to a name that is not taken yet.
std::string MoveAside(const std::string& path) {
    std::string base = path + ".damaged-" + Timestamp();
    std::string target = base;
    for (int n = 1; fs::exists(target) || fs::exists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

}  // namespace

struct DeviceStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Statements() {
        for (sqlite3_stmt* statement : {get, set, remove, removeAll, count, begin, commit, rollback})
            sqlite3_finalize(statement);
    }
};

void DeviceStore::Prepare() {
    statements_ = std::make_unique<Statements>();
    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            throw StorageError(std::string("cannot prepare '") + sql + "': " + sqlite3_errmsg(db_));
    };
    prepare("SELECT kind, value FROM prefs WHERE key = ?1", &statements_->get);
    prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &statements_->set);
    prepare("DELETE FROM prefs WHERE key = ?1", &statements_->remove);
    prepare("DELETE FROM prefs", &statements_->removeAll);
    prepare("SELECT count(*) FROM prefs", &statements_->count);
    prepare("BEGIN IMMEDIATE", &statements_->begin);
    prepare("COMMIT", &statements_->commit);
    prepare("ROLLBACK", &statements_->rollback);
}

void DeviceStore::Close() {
    statements_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

DeviceStore::~DeviceStore() {
    // The last chance for writes the disk refused while the game ran.
    if (db_ && !RetryPendingWrites()) {
        std::string keys;
        for (const auto& [key, value] : pending_.writes)
            keys += (keys.empty() ? "" : ", ") + key;
        log::Error(
            "The device store {}: closing with writes the disk refused ({}); they are lost, what the "
            "file held before stays",
            path_, pending_.deleteAll && keys.empty() ? "every key deleted" : keys);
    }
    Close();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the folder lock
}

std::unique_ptr<DeviceStore> DeviceStore::OpenInMemory() {
    std::unique_ptr<DeviceStore> store(new DeviceStore());
    if (sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        throw StorageError("cannot open an in-memory device store");
    if (std::string error = Run(store->db_, kSchema); !error.empty()) throw StorageError(error);
    store->Prepare();
    return store;
}

namespace {
#if defined(__EMSCRIPTEN__)
// In the browser the data folder is a copy in memory of the page's storage, written back after
// each commit (DataFolderSync). Nothing can cut a commit in half there, so the journal stays in
// memory and the store file is the only file a write changes (and writes back).
constexpr const char* kJournalMode = "memory";
constexpr const char* kSynchronous = "OFF";
constexpr const char* kJournalRefused = "cannot keep its journal in memory";
#else
// In WAL mode every commit is written to the file before the call returns, so a crash or a
// kill of the game loses nothing stored; NORMAL skips the flush to the disk itself, which only
// a power cut could miss, and keeps a coin pick-up from stalling a frame for milliseconds. The
// file is never left damaged either way.
constexpr const char* kJournalMode = "wal";
constexpr const char* kSynchronous = "NORMAL";
constexpr const char* kJournalRefused = "cannot keep a write-ahead log beside it";
#endif
}  // namespace

std::unique_ptr<DeviceStore> DeviceStore::Open(const std::string& dataDir,
                                               std::chrono::milliseconds busyWait) {
    std::error_code error;
    fs::create_directories(dataDir, error);
    if (error) throw StorageError("cannot create the data folder " + dataDir + ": " + error.message());

    std::unique_ptr<DeviceStore> store(new DeviceStore());
    store->path_ = (fs::path(dataDir) / kFileName).string();

    // The lock comes first: a file another process is writing must never be judged damaged.
    std::string lockPath = store->path_ + ".lock";
    store->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (store->lockFd_ < 0)
        throw StorageError("cannot write in the data folder " + dataDir + " (the lock file " + lockPath +
                           "): " + std::strerror(errno));
    if (::flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw StorageError("the data folder " + dataDir + " is in use by another Velkar process (" +
                               lockPath + " is locked); close it or choose another --data-dir");
        throw StorageError("cannot lock " + lockPath + ": " + std::strerror(errno));
    }

    // What went wrong in an open, with SQLite's primary result code: only NOTADB and CORRUPT
    // (or an integrity check that lists damage) mean the file is damaged.
    struct Problem {
        int code = SQLITE_OK;
        std::string text;
        bool damaged = false;
    };
    auto tryOpen = [&store, busyWait]() -> Problem {
        store->Close();
        auto failed = [&store](int code) {
            const int primary = code & 0xFF;
            std::string text = store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(code);
            return Problem{primary, text, primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT};
        };
        if (int rc = sqlite3_open_v2(store->path_.c_str(), &store->db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            rc != SQLITE_OK)
            return failed(rc);
        sqlite3_extended_result_codes(store->db_, 1);
        // A reader such as the sqlite3 tool may hold the file for a moment; a program that keeps
        // it locked is waited for this long, then named.
        sqlite3_busy_timeout(store->db_, static_cast<int>(busyWait.count()));
        // A new store file is empty: there is nothing in it to judge.
        std::error_code sizeError;
        const bool fresh = std::filesystem::file_size(store->path_, sizeError) == 0 && !sizeError;
        // Judged before anything is written, so a file moved aside keeps its bytes.
        if (!fresh) {
            sqlite3_stmt* check = nullptr;
            int rc = sqlite3_prepare_v2(store->db_, "PRAGMA integrity_check", -1, &check, nullptr);
            std::string report;
            if (rc == SQLITE_OK) {
                while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
                    if (!report.empty()) report += "; ";
                    const unsigned char* text = sqlite3_column_text(check, 0);
                    report += text ? reinterpret_cast<const char*>(text) : "";
                }
            }
            sqlite3_finalize(check);
            if (rc != SQLITE_DONE) return failed(rc);
            if (report != "ok") return Problem{SQLITE_CORRUPT, "integrity check: " + report, true};
        }
        auto useJournal = [&store] {
            for (const std::string& sql : {std::string("PRAGMA journal_mode = ") + kJournalMode,
                                           std::string("PRAGMA synchronous = ") + kSynchronous}) {
                if (int code = sqlite3_exec(store->db_, sql.c_str(), nullptr, nullptr, nullptr);
                    code != SQLITE_OK)
                    return code;
            }
            return SQLITE_OK;
        };
        // A new store takes its journal before its table is made, so the table is made in it,
        // and its first page (which says so) is written with the rollback journal in memory: an
        // empty file has nothing to roll back to, and one left torn by a power cut is set aside
        // as damaged at the next start, losing nothing. The other way round, the first start
        // made, flushed and removed a journal file twice: six more disk flushes. Another
        // program's file keeps its journal until it is known to be the game's store.
        if (fresh) {
            if (int code =
                    sqlite3_exec(store->db_, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
                code != SQLITE_OK)
                return failed(code);
            if (int code = useJournal(); code != SQLITE_OK) return failed(code);
        }
        if (int code = sqlite3_exec(store->db_, kSchema, nullptr, nullptr, nullptr); code != SQLITE_OK)
            return failed(code);
        try {
            store->Prepare();
        } catch (const StorageError& prepareError) {
            // A sound database whose prefs table has another shape holds nothing the game can
            // read: set aside like a damaged file, so no tool's data is written over.
            return Problem{SQLITE_ERROR, prepareError.what(), true};
        }
        if (!fresh) {
            if (int code = useJournal(); code != SQLITE_OK) return failed(code);
        }
        // journal_mode answers with the mode it could set, not an error.
        sqlite3_stmt* mode = nullptr;
        if (sqlite3_prepare_v2(store->db_, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
            sqlite3_step(mode) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(mode, 0);
            const std::string journal = text ? reinterpret_cast<const char*>(text) : "";
            sqlite3_finalize(mode);
            if (journal != kJournalMode) return Problem{SQLITE_CANTOPEN, kJournalRefused, false};
        } else {
            sqlite3_finalize(mode);
        }
        return {};
    };
    auto refuse = [&store, &dataDir](const Problem& problem) {
        switch (problem.code) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return StorageError("the device store " + store->path_ +
                                    " is held by another program (it keeps the file locked); close that "
                                    "program and start again. The file was left as it is");
            case SQLITE_READONLY:
            case SQLITE_CANTOPEN:
            case SQLITE_PERM:
                return StorageError("cannot write the device store " + store->path_ + " (" + problem.text +
                                    "): the data folder " + dataDir +
                                    " must be writable. The file was left as it is");
            case SQLITE_FULL:
                return StorageError("the disk holding the device store " + store->path_ +
                                    " is full; free some space and start again. The file was left as it is");
            default:
                return StorageError("cannot read the device store " + store->path_ + " (" + problem.text +
                                    "). The file was left as it is");
        }
    };

    Problem problem = tryOpen();
    if (problem.code == SQLITE_OK) return store;
    store->Close();
    if (!fs::exists(store->path_)) throw refuse(problem);
    if (!problem.damaged) throw refuse(problem);
    std::string moved;
    try {
        moved = MoveAside(store->path_);
    } catch (const fs::filesystem_error& moveError) {
        throw StorageError("the device store " + store->path_ + " is damaged (" + problem.text +
                           ") and cannot be moved aside: " + moveError.what());
    }
    log::Error("The device store {} is damaged ({}); it was moved aside to {} and a fresh store was started",
               store->path_, problem.text, moved);
    if (Problem again = tryOpen(); again.code != SQLITE_OK) throw refuse(again);
    return store;
}

DeviceStore& DeviceStore::Current() {
    auto* module = Engine::Current().Module<StorageModule>();
    if (!module) throw StorageError("the engine runs without the storage module");
    return module->Store();
}

std::string DeviceStore::IntegrityCheck() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    std::string result;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!result.empty()) result += "; ";
        const unsigned char* text = sqlite3_column_text(statement, 0);
        result += text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc != SQLITE_DONE) result = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return result;
}

sqlite3_stmt* DeviceStore::FindRow(std::string_view key) {
    readFailed_ = false;
    sqlite3_stmt* get = statements_->get;
    sqlite3_reset(get);
    sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW) return get;
    if (rc != SQLITE_DONE) {
        readFailed_ = true;
        if (reported_.emplace(key).second)
            log::Error("The device store {}: cannot read '{}': {}; the game goes on with its default", path_,
                       key, sqlite3_errmsg(db_));
    }
    sqlite3_reset(get);
    return nullptr;
}

const std::optional<DeviceStore::Value>* DeviceStore::PendingValue(std::string_view key) const {
    static const std::optional<Value> kDeleted;
    if (auto it = pending_.writes.find(key); it != pending_.writes.end()) return &it->second;
    return pending_.deleteAll ? &kDeleted : nullptr;
}

std::optional<DeviceStore::Value> DeviceStore::Read(std::string_view key, StoredKind kind,
                                                    const Value& defaultValue) {
    if (const std::optional<Value>* kept = PendingValue(key)) {
        if (*kept && static_cast<StoredKind>((*kept)->index()) == kind) return **kept;
        return std::nullopt;
    }
    sqlite3_stmt* row = FindRow(key);
    if (!row) {
        if (readFailed_) readAsDefault_.insert_or_assign(std::string(key), defaultValue);
        return std::nullopt;
    }
    if (auto it = readAsDefault_.find(key); it != readAsDefault_.end()) readAsDefault_.erase(it);
    std::optional<Value> result;
    if (KindFromText(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))) == kind) {
        const int type = sqlite3_column_type(row, 1);
        switch (kind) {
            case StoredKind::Int: {
                sqlite3_int64 value = sqlite3_column_int64(row, 1);
                if (type == SQLITE_INTEGER && value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max())
                    result = static_cast<std::int32_t>(value);
                else
                    log::Warning(
                        "The device store {}: key '{}' is an int but holds no 32-bit integer; reading "
                        "the default",
                        path_, key);
                break;
            }
            case StoredKind::Float:
                if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
                    result = static_cast<float>(sqlite3_column_double(row, 1));
                else
                    log::Warning(
                        "The device store {}: key '{}' is a float but holds no number; reading the "
                        "default",
                        path_, key);
                break;
            case StoredKind::String:
                if (type == SQLITE_TEXT) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
                    result = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
                } else {
                    log::Warning(
                        "The device store {}: key '{}' is a string but holds no text; reading the "
                        "default",
                        path_, key);
                }
                break;
        }
    }
    sqlite3_reset(row);
    return result;
}

std::optional<StoredKind> DeviceStore::KindOf(std::string_view key) {
    if (const std::optional<Value>* kept = PendingValue(key)) {
        if (!*kept) return std::nullopt;
        return static_cast<StoredKind>((*kept)->index());
    }
    sqlite3_stmt* row = FindRow(key);
    if (!row) return std::nullopt;
    auto kind = KindFromText(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
    sqlite3_reset(row);
    return kind;
}

bool DeviceStore::HasKey(std::string_view key) {
    if (const std::optional<Value>* kept = PendingValue(key)) return kept->has_value();
    sqlite3_stmt* row = FindRow(key);
    if (row) sqlite3_reset(row);
    return row != nullptr;
}

std::int32_t DeviceStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    std::optional<Value> value = Read(key, StoredKind::Int, defaultValue);
    return value ? std::get<std::int32_t>(*value) : defaultValue;
}

float DeviceStore::GetFloat(std::string_view key, float defaultValue) {
    std::optional<Value> value = Read(key, StoredKind::Float, defaultValue);
    return value ? std::get<float>(*value) : defaultValue;
}

std::string DeviceStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<Value> value = Read(key, StoredKind::String, std::string(defaultValue));
    return value ? std::get<std::string>(std::move(*value)) : std::string(defaultValue);
}

bool DeviceStore::Execute(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        lastError_ = sqlite3_errmsg(db_);
        // Writes are reported once per key by the caller; a retry of kept writes stays quiet.
        if (what != "store" && what != "delete" && what != "retry")
            log::Error("The device store {}: cannot {} '{}': {}", path_, what, key, lastError_);
    }
    // A write outside a transaction, or a transaction's end, has changed the file.
    if (ok && transactionDepth_ == 0 && !path_.empty()) DataFolderSync::Written();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

// Runs one write against the file.
bool DeviceStore::Apply(const Write& write) {
    if (write.all) return Execute(statements_->removeAll, "delete", "every key");
    const std::string& key = write.key;
    if (!write.value) {
        sqlite3_stmt* remove = statements_->remove;
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Execute(remove, "delete", key);
    }
    sqlite3_stmt* set = statements_->set;
    sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const auto kind = static_cast<StoredKind>(write.value->index());
    sqlite3_bind_text(set, 2, KindText(kind), -1, SQLITE_STATIC);
    switch (kind) {
        case StoredKind::Int:
            sqlite3_bind_int64(set, 3, std::get<std::int32_t>(*write.value));
            break;
        case StoredKind::Float:
            sqlite3_bind_double(set, 3, static_cast<double>(std::get<float>(*write.value)));
            break;
        case StoredKind::String: {
            const std::string& text = std::get<std::string>(*write.value);
            // A non-null pointer even for "" so the value binds as empty TEXT, not NULL.
            sqlite3_bind_text(set, 3, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
            break;
        }
    }
    return Execute(set, "store", key);
}

void DeviceStore::Pending::Add(const Write& write) {
    if (write.all) {
        deleteAll = true;
        writes.clear();
    } else {
        writes.insert_or_assign(write.key, write.value);
    }
}

void DeviceStore::ReportFailedWrite(const std::string& key) {
    if (reported_.insert(key).second)
        log::Error(
            "The device store {}: cannot store '{}': {}; the game keeps the value and stores it again "
            "at the next chance",
            path_, key, lastError_);
}

bool DeviceStore::Store(Write write) {
    if (write.value && !write.all) {
        // A default that a failed read gave never replaces what the file holds.
        if (auto it = readAsDefault_.find(write.key); it != readAsDefault_.end()) {
            const bool same = it->second == *write.value;
            readAsDefault_.erase(it);
            if (same && !PendingValue(write.key)) return true;
        }
    }
    const std::string key = write.all ? "every key" : write.key;
    if (transactionDepth_ > 0) {
        // Once one write of a group fails, the rest of the group is kept with it.
        group_.push_back(write);
        if (groupFailed_) return false;
        if (Apply(group_.back())) return true;
        groupFailed_ = true;
        ReportFailedWrite(key);
        return false;
    }
    // Older kept writes go first, so the newest value of a key is the one stored.
    if (HasPendingWrites() && !RetryPendingWrites()) {
        pending_.Add(write);
        return false;
    }
    if (Apply(write)) return true;
    pending_.Add(write);
    ReportFailedWrite(key);
    return false;
}

bool DeviceStore::RetryPendingWrites() {
    if (!HasPendingWrites()) return true;
    if (transactionDepth_ > 0 || !statements_) return false;
    if (!Execute(statements_->begin, "retry", "kept writes")) return false;
    bool ok = true;
    if (pending_.deleteAll) ok = Apply({.all = true});
    for (const auto& [key, value] : pending_.writes) {
        if (!ok) break;
        ok = Apply({key, value});
    }
    if (ok && Execute(statements_->commit, "retry", "kept writes")) {
        log::Info("The device store {}: the kept writes are stored now", path_);
        pending_ = {};
        reported_.clear();
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) Execute(statements_->rollback, "retry", "kept writes");
    return false;
}

bool DeviceStore::SetInt(std::string_view key, std::int32_t value) {
    return Store({std::string(key), Value(value)});
}

bool DeviceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite keeps no NaN (it would become NULL); the old value stays.
        log::Error("The device store {}: '{}' cannot hold a float that is not a number", path_, key);
        return false;
    }
    return Store({std::string(key), Value(value)});
}

bool DeviceStore::SetString(std::string_view key, std::string_view value) {
    return Store({std::string(key), Value(std::string(value))});
}

bool DeviceStore::DeleteKey(std::string_view key) {
    return Store({std::string(key), std::nullopt});
}

bool DeviceStore::DeleteAll() {
    return Store({.all = true});
}

int DeviceStore::KeyCount() {
    sqlite3_stmt* count = statements_->count;
    int result = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : 0;
    sqlite3_reset(count);
    return result;
}

DeviceStore::Transaction::Transaction(DeviceStore& store) : store_(store) {
    outermost_ = store_.transactionDepth_ == 0;
    if (outermost_) {
        store_.RetryPendingWrites();
        store_.group_.clear();
        store_.groupFailed_ = store_.HasPendingWrites();  // the disk still fails: keep the group too
        if (!store_.groupFailed_ &&
            !store_.Execute(store_.statements_->begin, "begin a transaction for", "a group of writes"))
            store_.groupFailed_ = true;
    }
    ++store_.transactionDepth_;
}

// A group that could not be committed is kept whole, in the order it was written.
void DeviceStore::KeepGroupWrites() {
    if (!sqlite3_get_autocommit(db_)) Execute(statements_->rollback, "roll back", "a group of writes");
    for (const Write& write : group_)
        pending_.Add(write);
    group_.clear();
    groupFailed_ = false;
}

bool DeviceStore::Transaction::Commit() {
    if (done_) return true;
    done_ = true;
    --store_.transactionDepth_;
    if (!outermost_) return true;
    if (!store_.groupFailed_ && store_.Execute(store_.statements_->commit, "commit", "a group of writes")) {
        store_.group_.clear();
        return true;
    }
    if (!store_.group_.empty()) store_.ReportFailedWrite(store_.group_.front().key);
    store_.KeepGroupWrites();
    return false;
}

DeviceStore::Transaction::~Transaction() {
    if (done_) return;
    --store_.transactionDepth_;
    if (!outermost_) return;
    if (store_.groupFailed_) {
        // Left because a write failed: what the group wrote is kept, not thrown away.
        store_.KeepGroupWrites();
        return;
    }
    store_.Execute(store_.statements_->rollback, "roll back", "a group of writes");
    store_.group_.clear();
}

}  // namespace engine
