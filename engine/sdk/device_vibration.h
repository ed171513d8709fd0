// The plain vibration of a device without a haptic engine, as a phone's browser offers it
// (navigator.vibrate): a short pattern per feedback type.
#pragma once

#include <vector>

#include "engine/sdk/haptics_package.h"

namespace engine::DeviceVibration {

// Alternating vibrate and pause times in milliseconds; empty for None.
std::vector<int> Pattern(HapticFeedbackType type);

// Vibrates with the type's pattern; false where the device (or the browser) cannot vibrate,
// and always outside a browser, where the desktop back end only logs.
bool Vibrate(HapticFeedbackType type);

}  // namespace engine::DeviceVibration
