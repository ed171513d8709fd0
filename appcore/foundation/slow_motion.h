// A slow motion its owner holds: in force from Start until Stop, the next Start, or the
// holder's end. A component keeps one as a member, so a slow motion never outlives the scene
// object that asked for it. It goes through the time manager, so a pause still wins over it;
// without one (a bare scene in tests and tools) it writes the engine's time scale itself.
#pragma once

#include <cstdint>

namespace AppCore {

class SlowMotion {
public:
    SlowMotion() = default;
    ~SlowMotion() { Stop(); }
    SlowMotion(const SlowMotion&) = delete;
    SlowMotion& operator=(const SlowMotion&) = delete;

    void Start(float scale);
    void Stop();
    bool InForce() const { return id_ != 0; }

private:
    // The time manager's id, or kWithoutManager for a scale written straight to the engine.
    static constexpr std::uint64_t kWithoutManager = ~std::uint64_t{0};
    std::uint64_t id_ = 0;
};

}  // namespace AppCore
