// engine::physics_detail::InterleaveStride: visiting items i * stride % count for i = 0 to
// count - 1 visits each once, spread evenly over the list at every stage (the stride is near
// the golden ratio of count and shares no factor with it). A Bullet tree grows one leaf at a
// time, and leaves arriving in road order (as a level places them) would make it a chain as
// deep as the level is long; in this order it stays balanced. Private to the physics world.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace engine::physics_detail {

inline std::size_t InterleaveStride(std::size_t count) {
    if (count < 2) return 1;
    auto stride = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(count) * 0.618));
    while (std::gcd(stride, count) != 1)
        ++stride;
    return stride;
}

}  // namespace engine::physics_detail
