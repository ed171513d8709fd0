// The resource store: named JSON resources under content/resources/NAME.json, such as the
// application settings asset.
#pragma once

#include <optional>
#include <string>

#include "engine/core/misuse.h"
#include "engine/core/reflection.h"

namespace engine {

class Resources {
public:
    static std::string PathOf(const std::string& name);
    static bool Exists(const std::string& name);
    // The resource's text, or nullopt when there is no such resource.
    static std::optional<std::string> LoadText(const std::string& name);
    // Fills a registered record from the resource; false when there is no such resource.
    // A malformed resource throws ContentError naming the file and the field.
    static bool LoadRecord(const std::string& name, const TypeInfo& type, void* record);
    template <class T>
    static bool LoadRecord(const std::string& name, T& record) {
        const TypeInfo* type = TypeOf<T>();
        VELKAR_MISUSE_STOP_IF(
            !type, "Resources::LoadRecord: the record type for resource '{}' is not registered", name);
        return LoadRecord(name, *type, &record);
    }
};

}  // namespace engine
