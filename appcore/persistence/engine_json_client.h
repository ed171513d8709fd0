// AppCore::EngineJsonClient: JSON through the engine's own serializer, the one scene files and
// templates use (reflected fields by name, enumerations by member name). Compact output; the
// empty text, and null, read as no object; errors are engine::ContentError.
#pragma once

#include "appcore/persistence/json_client.h"

namespace AppCore {

class EngineJsonClient final : public JsonClient {
    VELKAR_REFLECTED(EngineJsonClient);
    VELKAR_REFLECTED_BASE(JsonClient);

public:
    std::string SerializeValue(const engine::TypeDesc& desc, const void* value) const override;
    bool DeserializeValue(const engine::TypeDesc& desc, void* value, const std::string& json) const override;
};

}  // namespace AppCore
