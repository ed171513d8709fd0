// AppCore::TypeUtility: finding a registered type by its short name (without namespace).
#pragma once

#include <string_view>

#include "engine/core/reflection.h"

namespace AppCore {

class TypeUtility {
public:
    TypeUtility() = delete;

    // The first registered type, in registration order (the order the program's libraries
    // load and register their types), whose short name is exactly `name`; null when none
    // is. A failure to list the types is logged as an error and yields null.
    static const engine::TypeInfo* GetTypeByName(std::string_view name);
};

}  // namespace AppCore
