// How the engine and the game answer a call the API does not allow (docs/code_rules.md):
//
//   VELKAR_MISUSE_IF(condition, "format", args...);            in a function returning void
//   VELKAR_MISUSE_IF_V(condition, value, "format", args...);   returning `value`
//
// When the condition holds, the message (say which call and what was wrong with it, naming
// the object) goes to the log as an error; then checked builds (debug and the sanitizer
// build) stop the program at once, so the bug is met where it happens, and release builds
// return from the function, ignoring the call. Content and user input never come here: they
// are errors with a message naming the file, the object path and the field.
#pragma once

#include <fmt/format.h>

#include <string>

#include "engine/core/checked_build.h"

namespace engine::detail {

// Logs the misuse; in checked builds then stops the program.
void ReportMisuse(const std::string& message);
// Logs the misuse and stops the program, in every build: for a misuse nothing can be
// returned from (a reference to an absent target).
[[noreturn]] void StopOnMisuse(const std::string& message);

}  // namespace engine::detail

#define VELKAR_MISUSE_IF(condition, ...)                                \
    do {                                                                \
        if (condition) [[unlikely]] {                                   \
            ::engine::detail::ReportMisuse(::fmt::format(__VA_ARGS__)); \
            return;                                                     \
        }                                                               \
    } while (false)

#define VELKAR_MISUSE_IF_V(condition, value, ...)                       \
    do {                                                                \
        if (condition) [[unlikely]] {                                   \
            ::engine::detail::ReportMisuse(::fmt::format(__VA_ARGS__)); \
            return value;                                               \
        }                                                               \
    } while (false)
