#include "appcore/utilities/type_utility.h"

#include <exception>

#include "engine/core/log.h"

namespace AppCore {

const engine::TypeInfo* TypeUtility::GetTypeByName(std::string_view name) {
    try {
        for (const engine::TypeInfo* type : engine::reflection::AllTypes()) {
            if (type && type->shortName == name) return type;
        }
    } catch (const std::exception& error) {
        // A registration whose builder fails surfaces here; the lookup reports it and finds nothing.
        engine::log::Error("TypeUtility: listing the registered types failed: {}", error.what());
    }
    return nullptr;
}

}  // namespace AppCore
