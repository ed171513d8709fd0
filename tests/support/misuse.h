// EXPECT_MISUSE(statement, "text"): `statement` breaks a call's contract (docs/code_rules.md).
// In a checked build it stops with a message holding `text`; in release it logs that message
// as an error once and goes on, and the test goes on to check that nothing changed.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/checked_build.h"
#include "engine/core/log.h"

#define EXPECT_MISUSE(statement, text)                                                \
    do {                                                                              \
        if (::engine::kCheckedBuild) {                                                \
            GTEST_FLAG_SET(death_test_style, "threadsafe");                           \
            EXPECT_DEATH(statement, text);                                            \
        } else {                                                                      \
            ::engine::LogCapture misuseLog;                                           \
            statement;                                                                \
            EXPECT_EQ(misuseLog.Count(::engine::LogLevel::Error, text), 1) << (text); \
        }                                                                             \
    } while (false)
