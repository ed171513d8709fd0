// AppCore::ConvertExtensions: bools as numbers and back, enumeration members from their names.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/reflection.h"

namespace AppCore {

class ConvertExtensions {
public:
    ConvertExtensions() = delete;

    static int ToInt(bool value) { return value ? 1 : 0; }
    static bool ToBool(int value) { return value != 0; }

    // The member of a registered enumeration named exactly `value`; any other text throws
    // std::invalid_argument naming the text and the enumeration.
    template <class T>
    static T StringToEnum(std::string_view value) {
        static_assert(std::is_enum_v<T>, "StringToEnum parses a member of an enumeration");
        if (auto member = engine::EnumFromName<T>(value)) return *member;
        throw std::invalid_argument("'" + std::string(value) + "' is not a member of " +
                                    engine::EnumInfoOf<T>().name);
    }
};

}  // namespace AppCore
