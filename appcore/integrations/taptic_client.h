// A haptics client: turns a feedback request into a call of a device's haptics facility. The
// settings name the client in use.
#pragma once

#include <vector>

#include "appcore/integrations/taptic_type.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace AppCore {

enum class RuntimePlatform : std::int32_t { Android = 0, IPhonePlayer = 1 };

class TapticClient : public engine::Component {
    VELKAR_REFLECTED(TapticClient);

public:
    // The platforms this client supports.
    virtual std::vector<RuntimePlatform> AvailablePlatforms() const = 0;
    // Plays one haptic.
    virtual void Call(TapticType tapticType) = 0;
};

}  // namespace AppCore
