/*
 * Finds a type's short name for the loader's error message, from reflection when the type is
 * registered and otherwise from the demangled C++ name.
 */
#include "appcore/foundation/editor_extensions.h"

#include <cxxabi.h>

#include <cstdlib>

namespace AppCore {

std::string EditorExtensions::TypeName(const engine::TypeInfo* type, const std::type_info& id) {
    if (type) return type->shortName;
    int status = 0;
    char* demangled = abi::__cxa_demangle(id.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : id.name();
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts the null left by a failure.
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace AppCore
