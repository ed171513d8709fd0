/*
 * Drives ColliderRecords alone, without an engine or a physics world, and checks which slot
 * numbers it hands out as records are added, removed and freed.
 */
#include "engine/physics/internal/collider_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::physics_detail::ColliderProxy;
using engine::physics_detail::ColliderRecords;

TEST(ColliderRecords, ARemovedSlotIsGivenAgainOnlyWhenFreedAndAClearedLevelGivesItsBlocksBack) {
    ColliderRecords records;
    std::vector<ColliderProxy*> made;
    for (int i = 0; i < 600; ++i)  // three blocks
        made.push_back(&records.Add());
    EXPECT_EQ(made[599]->slot, 599u);
    EXPECT_EQ(records.Find(599), made[599]);
    EXPECT_EQ(records.Find(600), nullptr);

    records.Remove(*made[5]);
    EXPECT_EQ(records.Find(5), nullptr);
    EXPECT_EQ(records.Add().slot, 600u);  // the last step's contacts may still name slot 5
    records.FreeRemovedSlots();
    EXPECT_EQ(records.Add().slot, 5u);
    // 600 added, one removed and two more added leave 601.
    EXPECT_EQ(records.size(), 601u);

    // Pointers are gathered first, so no record is removed while ForEach is still walking them.
    std::vector<ColliderProxy*> live;
    records.ForEach([&live](ColliderProxy& record) { live.push_back(&record); });
    ASSERT_EQ(live.size(), 601u);
    for (ColliderProxy* record : live)
        records.Remove(*record);
    records.FreeRemovedSlots();
    EXPECT_EQ(records.size(), 0u);
    // Numbering starts again from 0, whatever order the slots were freed in.
    EXPECT_EQ(records.Add().slot, 0u);
    EXPECT_EQ(records.Add().slot, 1u);
}

}  // namespace
