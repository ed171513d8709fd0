#include <gtest/gtest.h>

#include <memory>

#include "engine/core/object.h"
#include "engine/core/shared_name.h"

namespace {

// Objects of one name hold one text; renaming one leaves the others as they were, and a name
// no object holds any more is let go.
TEST(SharedNameTest, ObjectsOfOneNameShareItAndRenamingOrGoingLetsItGo) {
    const std::size_t before = engine::SharedName::CountHeld();
    auto first = std::make_unique<engine::Object>("Shared name test");
    auto second = std::make_unique<engine::Object>(std::string("Shared name test"));
    EXPECT_EQ(engine::SharedName::CountHeld(), before + 1);
    EXPECT_EQ(&first->Name(), &second->Name());

    second->SetName("Shared name test, renamed");
    EXPECT_EQ(first->Name(), "Shared name test");
    EXPECT_EQ(second->Name(), "Shared name test, renamed");
    EXPECT_EQ(engine::SharedName::CountHeld(), before + 2);

    first.reset();
    EXPECT_EQ(engine::SharedName::CountHeld(), before + 1);
    second->SetName("Shared name test");
    EXPECT_EQ(second->Name(), "Shared name test");
    second.reset();
    EXPECT_EQ(engine::SharedName::CountHeld(), before);
}

}  // namespace
