// engine::Random: the one shared generator of the game; seed it for repeatable runs.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // The seed the generator starts from when nothing seeds it.
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    static void Seed(std::uint32_t seed);
    // Uniform in the closed range [min, max].
    static float Range(float min, float max);
    // Uniform integer in the closed range [min, max].
    static int RangeInt(int min, int max);
    // Uniform index from 0 to count - 1; count must be positive.
    static int Index(int count);
};

}  // namespace engine
