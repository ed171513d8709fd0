// AppCore::LibraryJsonClient: JSON through the general JSON library with its default
// conventions: enumerations as their numbers, unknown keys ignored, missing keys left at the
// type's defaults, conversions as strict as the library's own (nlohmann::json::exception on a
// value of the wrong type or malformed text). The empty text reads as no object.
#pragma once

#include "appcore/persistence/json_client.h"

namespace AppCore {

class LibraryJsonClient final : public JsonClient {
    VELKAR_REFLECTED(LibraryJsonClient);
    VELKAR_REFLECTED_BASE(JsonClient);

public:
    std::string SerializeValue(const engine::TypeDesc& desc, const void* value) const override;
    bool DeserializeValue(const engine::TypeDesc& desc, void* value, const std::string& json) const override;
};

}  // namespace AppCore
