// The kinds of haptic feedback the game asks for.
#pragma once

#include <cstdint>

namespace AppCore {

enum class TapticType : std::int32_t {
    ImpactLight = 0,
    ImpactMedium = 1,
    ImpactHeavy = 2,
    NotificationSuccess = 3,
    NotificationWarning = 4,
    NotificationError = 5,
    Selection = 6,
    Soft = 7,
};

}  // namespace AppCore
