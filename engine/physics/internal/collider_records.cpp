/*
 * Keeps collider records in blocks that stay where they are while the block list grows, so a
 * reference from Add holds until Remove. A removed slot waits in a second list, and
 * FreeRemovedSlots then offers it to Add again or drops it with an empty block at the end.
 */
#include "engine/physics/internal/collider_records.h"

#include <algorithm>

namespace engine::physics_detail {

ColliderRecords::~ColliderRecords() {
    ForEach([](ColliderProxy& record) { record.~ColliderProxy(); });
}

ColliderProxy& ColliderRecords::Add() {
    std::uint32_t slot = end_;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        ++end_;
        if (slot / kBlock >= blocks_.size()) blocks_.push_back(std::unique_ptr<Block>(new Block));
    }
    Block& block = *blocks_[slot / kBlock];
    auto* record = new (block.bytes[slot % kBlock]) ColliderProxy();
    record->slot = slot;
    block.used.set(slot % kBlock);
    ++count_;
    return *record;
}

void ColliderRecords::Remove(ColliderProxy& record) {
    const std::uint32_t slot = record.slot;
    record.~ColliderProxy();
    blocks_[slot / kBlock]->used.reset(slot % kBlock);
    --count_;
    removed_.push_back(slot);
}

void ColliderRecords::FreeRemovedSlots() {
    if (removed_.empty()) return;
    free_.insert(free_.end(), removed_.begin(), removed_.end());
    removed_.clear();
    std::size_t kept = blocks_.size();
    while (kept > 0 && blocks_[kept - 1]->used.none())
        --kept;
    if (kept == blocks_.size()) return;
    blocks_.resize(kept);
    end_ = std::min<std::uint32_t>(end_, static_cast<std::uint32_t>(kept) * kBlock);
    // With 300 slots given and the second block empty, end_ falls to 256; free slots 256 to 299
    // must go, or Add would index a missing block.
    std::erase_if(free_, [this](std::uint32_t slot) { return slot >= end_; });
}

}  // namespace engine::physics_detail
