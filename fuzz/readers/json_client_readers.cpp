// Both JSON clients reading stored objects: text that another tool, an older game or a damaged
// store left under a key, read as the game's own records, enumerations, lists and numbers.
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "appcore/foundation/app_core_settings.h"
#include "appcore/persistence/engine_json_client.h"
#include "appcore/persistence/library_json_client.h"
#include "appcore/persistence/prefs_key.h"
#include "engine/core/content_error.h"
#include "fuzz_content.h"
#include "readers/readers.h"

namespace velkar_fuzz {
namespace {

// Every kind of value a client reads, each from the same text and on its own: one read that
// refuses the text does not hide the others.
template <class Error>
void ReadEach(const AppCore::IJsonConverter& client, std::string_view input) {
    const std::string text(input);
    // Besides the client's own error, loading an asset the text names fails with the engine's.
    auto each = [&](auto read) {
        try {
            try {
                read();
            } catch (const Error&) {
            }
        } catch (const engine::ContentError&) {
        }
    };
    each([&] { client.Deserialize<AppCore::AppCoreSettings>(text); });
    each([&] { client.Deserialize<AppCore::CustomPrefsKey>(text); });
    each([&] { client.Deserialize<std::vector<AppCore::CustomPrefsKey>>(text); });
    each([&] { client.Deserialize<AppCore::PrefsKey>(text); });
    each([&] { client.Deserialize<int>(text); });
    each([&] { client.Deserialize<float>(text); });
    each([&] { client.Deserialize<bool>(text); });
    each([&] { client.Deserialize<std::string>(text); });
    each([&] { client.Deserialize<std::vector<int>>(text); });
    each([&] { client.Deserialize<std::optional<float>>(text); });
}

}  // namespace

void ReadEngineJson(std::string_view input) {
    FuzzContent::Instance();
    static const AppCore::EngineJsonClient client;
    ReadEach<engine::ContentError>(client, input);
}

void ReadLibraryJson(std::string_view input) {
    FuzzContent::Instance();
    static const AppCore::LibraryJsonClient client;
    ReadEach<nlohmann::json::exception>(client, input);
}

}  // namespace velkar_fuzz
