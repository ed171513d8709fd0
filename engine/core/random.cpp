/*
 * Draws the game's random numbers from one Mersenne Twister, so each draw advances the sequence
 * the others see.
 */
#include "engine/core/random.h"
#include "engine/core/misuse.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(Random::kDefaultSeed);
    return generator;
}
}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

float Random::Range(float min, float max) {
    // Dividing by the generator's maximum includes both ends of the range.
    double unit = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
    // Subtracting in double keeps a wide range, such as -3e38 to 3e38, from overflowing float.
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::RangeInt(int min, int max) {
    // The distribution requires that its lower bound does not exceed the upper one.
    if (max < min) std::swap(min, max);
    return std::uniform_int_distribution<int>(min, max)(Generator());
}

int Random::Index(int count) {
    VELKAR_MISUSE_STOP_IF(count <= 0, "Random::Index({}): an index into nothing; it needs a positive count",
                          count);
    return std::uniform_int_distribution<int>(0, count - 1)(Generator());
}

}  // namespace engine
