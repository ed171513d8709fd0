#include "engine/sdk/device_vibration.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// False where the browser has no vibration (desktop browsers, iOS), or refuses it before the
// player has touched the page. JavaScript, kept as written:
// clang-format off
EM_JS(int, velkar_vibrate, (const int* pattern, int count), {
    if (typeof navigator.vibrate !== "function") return 0;
    const times = Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count));
    return navigator.vibrate(times) ? 1 : 0;
});
// clang-format on
#endif

namespace engine::DeviceVibration {

std::vector<int> Pattern(HapticFeedbackType type) {
    // Impacts are one pulse whose length says how hard; notifications are two or three.
    switch (type) {
        case HapticFeedbackType::Selection:
            return {8};
        case HapticFeedbackType::Success:
            return {15, 60, 25};
        case HapticFeedbackType::Warning:
            return {25, 80, 25};
        case HapticFeedbackType::Failure:
            return {35, 60, 35, 60, 50};
        case HapticFeedbackType::LightImpact:
            return {12};
        case HapticFeedbackType::MediumImpact:
            return {22};
        case HapticFeedbackType::HeavyImpact:
            return {40};
        case HapticFeedbackType::RigidImpact:
            return {16};
        case HapticFeedbackType::SoftImpact:
            return {28};
        case HapticFeedbackType::None:
            return {};
    }
    return {};
}

bool Vibrate(HapticFeedbackType type) {
    const std::vector<int> pattern = Pattern(type);
    if (pattern.empty()) return false;
#if defined(__EMSCRIPTEN__)
    return velkar_vibrate(pattern.data(), static_cast<int>(pattern.size())) != 0;
#else
    return false;
#endif
}

}  // namespace engine::DeviceVibration
