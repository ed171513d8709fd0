// engine::detail::TypeName<T>(): "Velkar::Enemy" for T = Velkar::Enemy, at compile time,
// without RTTI and for incomplete types too; for messages about a type.
#pragma once

#include <string_view>

namespace engine::detail {

template <class T>
constexpr std::string_view TypeName() {
    std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = Velkar::Enemy; ...]"
    const std::size_t from = signature.find("T = ") + 4;
    const std::size_t to = signature.find_first_of(";]", from);
    return signature.substr(from, to - from);
}

}  // namespace engine::detail
