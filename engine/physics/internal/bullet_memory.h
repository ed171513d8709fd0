// engine::physics_detail::UseExactBulletAllocations: Bullet's aligned allocations (every shape,
// collision object and tree node it makes) ask the heap for their own size when the heap's
// natural alignment already suffices. Bullet's default pads each block by its alignment and a
// pointer to find the block's start again: a tree node of 56 bytes took a block of 96 from the
// heap, and a long level holds two of them for each of its resting volumes.
//
// Bullet frees a block with the function installed when it frees it, so the functions must be
// in place before Bullet allocates anything and never change after: the physics world calls
// this before it makes its first Bullet object, nothing else in the game touches Bullet, and
// Bullet allocates nothing of its own before (no Bullet object is made at program start). Only
// the first call installs; the rest do nothing. Private to the physics world.
#pragma once

namespace engine::physics_detail {

void UseExactBulletAllocations();

}  // namespace engine::physics_detail
