// AppCore::EnumExtensions: the number of named members of a registered enumeration
// (VELKAR_ENUM). Asking for an enumeration that was never registered is a misuse that stops.
#pragma once

#include <type_traits>

#include "engine/core/reflection.h"

namespace AppCore {

class EnumExtensions {
public:
    EnumExtensions() = delete;

    template <class T>
    static int GetEnumElementsCount() {
        static_assert(std::is_enum_v<T>, "GetEnumElementsCount counts the members of an enumeration");
        return engine::EnumMemberCount<T>();
    }
    template <class T>
    static int GetEnumElementsCount(T value) {
        (void)value;
        return GetEnumElementsCount<T>();
    }
};

}  // namespace AppCore
