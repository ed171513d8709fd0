// Code that breaks a call's contract is told so where it happens (docs/code_rules.md).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "support/misuse.h"

namespace {

TEST(Misuse, ACallThatCanBeIgnoredStopsACheckedBuildAndChangesNothingInRelease) {
    engine::Engine engine{{.installModules = false}};
    engine::Object& parent = engine::Object::Create("Parent");
    engine::Object& child = engine::Object::Create("Child", parent);
    EXPECT_MISUSE(parent.SetParent(&child, true), "cannot parent 'Parent' under itself");
    EXPECT_MISUSE(parent.SetParent(&parent, false), "cannot parent 'Parent' under itself");
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(parent.Parent(), nullptr);
}

TEST(Misuse, ACallWithNothingToReturnStopsEveryBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Engine engine{{.installModules = false}};
    EXPECT_DEATH((void)engine::Random::Index(0), "an index into nothing");
}

}  // namespace
