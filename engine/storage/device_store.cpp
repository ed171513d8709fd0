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

std::unique_ptr<DeviceStore> DeviceStore::Open(const std::string& dataDir) {
    std::error_code error;
    fs::create_directories(dataDir, error);
    if (error) throw StorageError("cannot create the data folder " + dataDir + ": " + error.message());

    std::unique_ptr<DeviceStore> store(new DeviceStore());
    store->path_ = (fs::path(dataDir) / kFileName).string();

    // The lock comes first: a file another process is writing must never be judged damaged.
    std::string lockPath = store->path_ + ".lock";
    store->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (store->lockFd_ < 0)
        throw StorageError("cannot open the lock file " + lockPath + ": " + std::strerror(errno));
    if (::flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw StorageError("the data folder " + dataDir + " is in use by another Velkar process (" +
                               lockPath + " is locked); close it or choose another --data-dir");
        throw StorageError("cannot lock " + lockPath + ": " + std::strerror(errno));
    }

    // "" when the file is a sound store, else what is wrong with it.
    auto tryOpen = [&store]() -> std::string {
        store->Close();
        if (sqlite3_open_v2(store->path_.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            return store->db_ ? sqlite3_errmsg(store->db_) : "cannot open";
        sqlite3_busy_timeout(store->db_, 2000);  // a reader such as the sqlite3 tool may hold it briefly
        // Judged before anything is written, so a file moved aside keeps its bytes.
        std::string check = store->IntegrityCheck();
        if (check != "ok") return "integrity check: " + check;
        if (std::string problem = Run(store->db_, kSchema); !problem.empty()) return problem;
        try {
            store->Prepare();
        } catch (const StorageError& prepareError) {
            return prepareError.what();
        }
        // In WAL mode every commit is written to the file before the call returns, so a crash or
        // a kill of the game loses nothing stored; NORMAL skips the flush to the disk itself,
        // which only a power cut could miss, and keeps a coin pick-up from stalling a frame for
        // milliseconds. The file is never left damaged either way.
        for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
            if (std::string problem = Run(store->db_, pragma); !problem.empty()) return problem;
        }
        return {};
    };

    std::string problem = tryOpen();
    if (problem.empty()) return store;
    store->Close();
    if (!fs::exists(store->path_))
        throw StorageError("cannot create the device store " + store->path_ + ": " + problem);
    std::string moved;
    try {
        moved = MoveAside(store->path_);
    } catch (const fs::filesystem_error& moveError) {
        throw StorageError("the device store " + store->path_ + " is damaged (" + problem +
                           ") and cannot be moved aside: " + moveError.what());
    }
    log::Error("The device store {} is damaged ({}); it was moved aside to {} and a fresh store was started",
               store->path_, problem, moved);
    if (std::string again = tryOpen(); !again.empty())
        throw StorageError("cannot start a fresh device store " + store->path_ + ": " + again);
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
    sqlite3_stmt* get = statements_->get;
    sqlite3_reset(get);
    sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW) return get;
    if (rc != SQLITE_DONE)
        log::Error("The device store {}: cannot read '{}': {}", path_, key, sqlite3_errmsg(db_));
    sqlite3_reset(get);
    return nullptr;
}

std::optional<StoredKind> DeviceStore::KindOf(std::string_view key) {
    sqlite3_stmt* row = FindRow(key);
    if (!row) return std::nullopt;
    auto kind = KindFromText(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
    sqlite3_reset(row);
    return kind;
}

bool DeviceStore::HasKey(std::string_view key) {
    sqlite3_stmt* row = FindRow(key);
    if (row) sqlite3_reset(row);
    return row != nullptr;
}

std::int32_t DeviceStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    sqlite3_stmt* row = FindRow(key);
    if (!row) return defaultValue;
    std::int32_t result = defaultValue;
    if (KindFromText(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))) == StoredKind::Int) {
        sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
            value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            result = static_cast<std::int32_t>(value);
        } else {
            log::Warning("The device store {}: key '{}' is an int but holds no 32-bit integer; reading {}",
                         path_, key, defaultValue);
        }
    }
    sqlite3_reset(row);
    return result;
}

float DeviceStore::GetFloat(std::string_view key, float defaultValue) {
    sqlite3_stmt* row = FindRow(key);
    if (!row) return defaultValue;
    float result = defaultValue;
    if (KindFromText(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))) == StoredKind::Float) {
        int type = sqlite3_column_type(row, 1);
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            result = static_cast<float>(sqlite3_column_double(row, 1));
        } else {
            log::Warning("The device store {}: key '{}' is a float but holds no number; reading {}", path_,
                         key, defaultValue);
        }
    }
    sqlite3_reset(row);
    return result;
}

std::string DeviceStore::GetString(std::string_view key, std::string_view defaultValue) {
    sqlite3_stmt* row = FindRow(key);
    if (!row) return std::string(defaultValue);
    std::string result(defaultValue);
    if (KindFromText(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))) == StoredKind::String) {
        if (sqlite3_column_type(row, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
        } else {
            log::Warning("The device store {}: key '{}' is a string but holds no text; reading the default",
                         path_, key);
        }
    }
    sqlite3_reset(row);
    return result;
}

bool DeviceStore::Execute(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) log::Error("The device store {}: cannot {} '{}': {}", path_, what, key, sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool DeviceStore::SetInt(std::string_view key, std::int32_t value) {
    sqlite3_stmt* set = statements_->set;
    sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(set, 2, KindText(StoredKind::Int), -1, SQLITE_STATIC);
    sqlite3_bind_int64(set, 3, value);
    return Execute(set, "store", key);
}

bool DeviceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite keeps no NaN (it would become NULL); the old value stays.
        log::Error("The device store {}: '{}' cannot hold a float that is not a number", path_, key);
        return false;
    }
    sqlite3_stmt* set = statements_->set;
    sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(set, 2, KindText(StoredKind::Float), -1, SQLITE_STATIC);
    sqlite3_bind_double(set, 3, static_cast<double>(value));
    return Execute(set, "store", key);
}

bool DeviceStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* set = statements_->set;
    sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(set, 2, KindText(StoredKind::String), -1, SQLITE_STATIC);
    // A non-null pointer even for "" so the value binds as empty TEXT, not NULL.
    sqlite3_bind_text(set, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                      SQLITE_STATIC);
    return Execute(set, "store", key);
}

bool DeviceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* remove = statements_->remove;
    sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Execute(remove, "delete", key);
}

bool DeviceStore::DeleteAll() {
    return Execute(statements_->removeAll, "delete", "every key");
}

int DeviceStore::KeyCount() {
    sqlite3_stmt* count = statements_->count;
    int result = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : 0;
    sqlite3_reset(count);
    return result;
}

DeviceStore::Transaction::Transaction(DeviceStore& store) : store_(store) {
    outermost_ = store_.transactionDepth_ == 0;
    ++store_.transactionDepth_;
    if (outermost_ &&
        !store_.Execute(store_.statements_->begin, "begin a transaction for", "a group of writes"))
        outermost_ = false;  // the writes then commit one by one
}

bool DeviceStore::Transaction::Commit() {
    if (done_) return true;
    done_ = true;
    --store_.transactionDepth_;
    if (!outermost_) return true;
    if (store_.Execute(store_.statements_->commit, "commit", "a group of writes")) return true;
    store_.Execute(store_.statements_->rollback, "roll back", "a group of writes");
    return false;
}

DeviceStore::Transaction::~Transaction() {
    if (done_) return;
    --store_.transactionDepth_;
    if (outermost_) store_.Execute(store_.statements_->rollback, "roll back", "a group of writes");
}

}  // namespace engine
