// Stored values of every kind as another tool may leave them: rows written straight into the
// device store's table (its kind check switched off, as any SQLite tool can), then read by the
// open and the tamper-checked store as ints, floats, strings and objects through both clients.
//
// An input is lines of KEY<TAB>KIND<TAB>TYPE<TAB>VALUE: KIND is the text of the kind column
// ("int", "float", "string" or anything), TYPE how VALUE is bound (i integer, f real, t text,
// b blob, n null).
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "appcore/foundation/app_core_settings.h"
#include "appcore/persistence/default_prefs_manager.h"
#include "appcore/persistence/encrypted_prefs_store.h"
#include "appcore/persistence/engine_json_client.h"
#include "appcore/persistence/library_json_client.h"
#include "appcore/persistence/prefs_key.h"
#include "engine/core/content_error.h"
#include "engine/storage/device_store.h"
#include "fuzz_content.h"
#include "readers/readers.h"

namespace velkar_fuzz {
namespace {

struct Row {
    std::string key;
    std::string kind;
    char type = 't';
    std::string value;
};

std::vector<Row> ParseRows(std::string_view input) {
    std::vector<Row> rows;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        std::string_view parts[4];
        for (int i = 0; i < 3; ++i) {
            const std::size_t tab = line.find('\t');
            parts[i] = line.substr(0, tab);
            line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        }
        parts[3] = line;
        rows.push_back({std::string(parts[0]), std::string(parts[1]), parts[2].empty() ? 't' : parts[2][0],
                        std::string(parts[3])});
    }
    return rows;
}

// The game's store of this process, and a second connection to its file as the other tool.
struct EditedStore {
    std::unique_ptr<engine::DeviceStore> store;
    sqlite3* tool = nullptr;
    sqlite3_stmt* insert = nullptr;
    AppCore::EngineJsonClient engineClient;
    AppCore::LibraryJsonClient libraryClient;

    EditedStore() {
        const std::string folder = FuzzContent::Instance().Scratch() + "/data";
        store = engine::DeviceStore::Open(folder);
        if (sqlite3_open_v2(store->Path().c_str(), &tool, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_exec(tool, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(tool, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
                               -1, &insert, nullptr) != SQLITE_OK)
            std::abort();
    }

    void Replace(const std::vector<Row>& rows) {
        sqlite3_exec(tool, "BEGIN; DELETE FROM prefs", nullptr, nullptr, nullptr);
        for (const Row& row : rows) {
            sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, row.kind.data(), static_cast<int>(row.kind.size()), SQLITE_STATIC);
            const int size = static_cast<int>(row.value.size());
            switch (row.type) {
                case 'i':
                    sqlite3_bind_int64(insert, 3, std::strtoll(row.value.c_str(), nullptr, 10));
                    break;
                case 'f':
                    sqlite3_bind_double(insert, 3, std::strtod(row.value.c_str(), nullptr));
                    break;
                case 'b':
                    sqlite3_bind_blob(insert, 3, row.value.data(), size, SQLITE_STATIC);
                    break;
                case 'n':
                    sqlite3_bind_null(insert, 3);
                    break;
                default:
                    sqlite3_bind_text(insert, 3, row.value.data(), size, SQLITE_STATIC);
                    break;
            }
            sqlite3_step(insert);  // a row the table refuses (a null value) is simply not there
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
        sqlite3_exec(tool, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// Never thrown: where no error may escape at all.
struct NothingEscapes {};

template <class Error, class Read>
void Refusable(Read read) {
    try {
        read();
    } catch (const Error&) {
    }
}

void ReadEveryKey(AppCore::IPrefsManager& store) {
    // The game's keys, and numbers beyond them (their names are their numbers).
    for (int member = -1; member <= 10; ++member) {
        const auto key = static_cast<AppCore::PrefsKey>(member);
        store.GetInt(key, -1);
        store.GetFloat(key, -1.0f);
        store.GetString(key, "default");
        store.HasKey(key);
    }
}

template <class Error>
void ReadObjects(AppCore::IPrefsManager& store) {
    for (auto key : {AppCore::PrefsKey::Level, AppCore::PrefsKey::Money}) {
        Refusable<Error>([&] { store.Get<AppCore::CustomPrefsKey>(key); });
        Refusable<Error>([&] { store.Get<std::vector<int>>(key, {1, 2}); });
        Refusable<Error>([&] { store.Get<AppCore::PrefsKey>(key, AppCore::PrefsKey::Level); });
        // A record with asset fields: an asset the text names may fail to load (the engine's error).
        Refusable<engine::ContentError>(
            [&] { Refusable<Error>([&] { store.Get<AppCore::AppCoreSettings>(key); }); });
    }
}

}  // namespace

void ReadStoredValues(std::string_view input) {
    static EditedStore* edited = new EditedStore();
    edited->Replace(ParseRows(input));
    const AppCore::EncryptedPrefsSettings& keys = AppCore::AppCoreSettings::Instance().encryptedPrefs;
    for (AppCore::JsonClient* client : {static_cast<AppCore::JsonClient*>(&edited->engineClient),
                                        static_cast<AppCore::JsonClient*>(&edited->libraryClient)}) {
        engine::Ref<AppCore::IJsonConverter> converter{client};
        AppCore::DefaultPrefsManager open{converter, *edited->store};
        AppCore::EncryptedPrefsStore checked{converter, keys, *edited->store};
        ReadEveryKey(open);
        ReadEveryKey(checked);
        // The open store logs a converter's error; the checked one hands it to the caller.
        ReadObjects<NothingEscapes>(open);
        if (client == &edited->engineClient)
            ReadObjects<engine::ContentError>(checked);
        else
            ReadObjects<nlohmann::json::exception>(checked);
    }
}

}  // namespace velkar_fuzz
