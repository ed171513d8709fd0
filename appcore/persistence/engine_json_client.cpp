/*
 * Converts reflected values to JSON text and back, with the engine walking the fields and
 * nlohmann::json holding the document in between.
 */
#include "appcore/persistence/engine_json_client.h"

#include <nlohmann/json.hpp>

#include "engine/core/content_file.h"
#include "engine/core/field_io.h"

VELKAR_REFLECT(AppCore::EngineJsonClient) {}

namespace AppCore {
namespace {
constexpr const char* kSource = "JSON text";
}

std::string EngineJsonClient::SerializeValue(const engine::TypeDesc& desc, const void* value) const {
    return engine::WriteValue(desc, value).dump();
}

bool EngineJsonClient::DeserializeValue(const engine::TypeDesc& desc, void* value,
                                        const std::string& json) const {
    // The stores pass "" for an absent entry. It is not valid JSON, so it is answered before the
    // parser sees it.
    if (json.empty()) return false;
    const nlohmann::json document = engine::ParseContentJson(json, kSource);
    // The text "null" parses, but leaves `value` untouched.
    if (document.is_null()) return false;
    engine::ReadContext context;
    context.file = kSource;
    engine::ReadValue(desc, value, document, context, "");
    return true;
}

}  // namespace AppCore
