#include "engine/physics/internal/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::physics_detail {
namespace {

// The heap's blocks are aligned for any fundamental type: 16 bytes on the desktops, all that
// Bullet asks for; 8 in the browser's wasm32, where Bullet's 16-byte requests go to
// posix_memalign, whose heap gives back the room it does not use (Bullet's own way keeps it).
// Both kinds of block are freed by free().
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
