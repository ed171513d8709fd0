#include "engine/physics/internal/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::physics_detail {
namespace {

// The heap's blocks are aligned for any fundamental type (16 bytes on the desktops and in the
// browser's wasm32 alike), which is all Bullet asks for but in rare cases. Both kinds of block
// are freed by free().
void* AllocateAligned(size_t size, int alignment) {
    const auto wanted = static_cast<std::size_t>(alignment);
    if (wanted <= alignof(std::max_align_t)) return std::malloc(size);
    void* block = nullptr;
    if (posix_memalign(&block, wanted, size) != 0) return nullptr;
    return block;
}

void FreeAligned(void* block) {
    std::free(block);
}

}  // namespace

void UseExactBulletAllocations() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&AllocateAligned, &FreeAligned);
        return true;
    }();
    (void)installed;
}

}  // namespace engine::physics_detail
