// engine::physics_detail::ColliderRecords: the physics world's records of its colliders
// (ColliderProxy), in blocks of 256 and known by their slot, which is what a contact names its
// two volumes by. A long level holds a record for each of its volumes: in blocks they need no
// heap block of their own each, nor an entry in a table to be found by, and a level's records
// lie in the order its volumes came. A removed record's slot is given again only after
// FreeRemovedSlots, which the world calls once the last step's contacts (which may still name
// it) are gone. Private to the physics world.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/physics/internal/physics_proxies.h"

namespace engine::physics_detail {

class ColliderRecords {
public:
    ColliderRecords() = default;
    ColliderRecords(const ColliderRecords&) = delete;
    ColliderRecords& operator=(const ColliderRecords&) = delete;
    ~ColliderRecords();

    // A new record in a free slot, its `slot` set.
    ColliderProxy& Add();
    // Destroys the record; its slot waits for the next FreeRemovedSlots.
    void Remove(ColliderProxy& record);
    // The record in `slot`, or null when it holds none.
    ColliderProxy* Find(std::uint32_t slot) const {
        const std::uint32_t block = slot / kBlock;
        if (block >= blocks_.size() || !blocks_[block]->used[slot % kBlock]) return nullptr;
        return At(slot);
    }
    // The slots removed until now may be given again. Blocks left empty at the end go back
    // to the heap (a level cleared away).
    void FreeRemovedSlots();

    std::size_t size() const { return count_; }
    template <class Visit>
    void ForEach(Visit visit) const {
        for (std::uint32_t slot = 0; slot < end_; ++slot) {
            if (ColliderProxy* record = Find(slot)) visit(*record);
        }
    }

private:
    static constexpr std::uint32_t kBlock = 256;
    struct Block {
        alignas(ColliderProxy) unsigned char bytes[kBlock][sizeof(ColliderProxy)];
        std::bitset<kBlock> used;
    };

    ColliderProxy* At(std::uint32_t slot) const {
        return std::launder(reinterpret_cast<ColliderProxy*>(blocks_[slot / kBlock]->bytes[slot % kBlock]));
    }

    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<std::uint32_t> free_;     // may be given
    std::vector<std::uint32_t> removed_;  // given after the next FreeRemovedSlots
    std::uint32_t end_ = 0;               // slots given so far, free or not
    std::size_t count_ = 0;
};

}  // namespace engine::physics_detail
