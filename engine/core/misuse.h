// How the engine and the game answer a call the API does not allow (docs/code_rules.md):
//
//   VELKAR_MISUSE_IF(condition, "format", args...);            in a function returning void
//   VELKAR_MISUSE_IF_V(condition, value, "format", args...);   returning `value`
//   VELKAR_MISUSE_STOP_IF(condition, "format", args...);       nothing to return: stops always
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

// For a misuse that leaves nothing sensible to return (an index into nothing, a facility that
// is not running): logs and stops the program in every build.
#define VELKAR_MISUSE_STOP_IF(condition, ...)                           \
    do {                                                                \
        if (condition) [[unlikely]]                                     \
            ::engine::detail::StopOnMisuse(::fmt::format(__VA_ARGS__)); \
    } while (false)

#define VELKAR_MISUSE_IF_V(condition, value, ...)                       \
    do {                                                                \
        if (condition) [[unlikely]] {                                   \
            ::engine::detail::ReportMisuse(::fmt::format(__VA_ARGS__)); \
            return value;                                               \
        }                                                               \
    } while (false)
