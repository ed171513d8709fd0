// The haptics client over the device's haptics package: maps each feedback kind to the
// package's own numbering and plays it once, falling back to a plain vibration.
#pragma once

#include "appcore/integrations/taptic_client.h"
#include "engine/sdk/haptics_package.h"

namespace AppCore::SDKModules::Haptics {

class PackageTapticClient final : public TapticClient {
    VELKAR_REFLECTED(PackageTapticClient);
    VELKAR_REFLECTED_BASE(TapticClient);

public:
    // Android, then iOS; a new list each time.
    std::vector<RuntimePlatform> AvailablePlatforms() const override;
    void Call(TapticType tapticType) override;

    // The package's feedback type for a kind; none for a value outside the eight kinds.
    static engine::HapticFeedbackType ToPackageType(TapticType tapticType);
};

}  // namespace AppCore::SDKModules::Haptics
