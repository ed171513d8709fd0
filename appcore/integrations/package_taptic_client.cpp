#include "appcore/integrations/package_taptic_client.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"

VELKAR_REFLECT(AppCore::SDKModules::Haptics::PackageTapticClient) {}

namespace AppCore::SDKModules::Haptics {

namespace {
using engine::HapticFeedbackType;

// Indexed by the TapticType value.
constexpr std::array<HapticFeedbackType, 8> kPackageTypes = {
    HapticFeedbackType::LightImpact,   // ImpactLight
    HapticFeedbackType::MediumImpact,  // ImpactMedium
    HapticFeedbackType::HeavyImpact,   // ImpactHeavy
    HapticFeedbackType::Success,       // NotificationSuccess
    HapticFeedbackType::Warning,       // NotificationWarning
    HapticFeedbackType::Failure,       // NotificationError
    HapticFeedbackType::Selection,     // Selection
    HapticFeedbackType::SoftImpact,    // Soft
};
}  // namespace

std::vector<RuntimePlatform> PackageTapticClient::AvailablePlatforms() const {
    return {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer};
}

HapticFeedbackType PackageTapticClient::ToPackageType(TapticType tapticType) {
    const auto index = static_cast<std::int64_t>(tapticType);
    if (index < 0 || index >= static_cast<std::int64_t>(kPackageTypes.size()))
        return HapticFeedbackType::None;
    return kPackageTypes[static_cast<std::size_t>(index)];
}

void PackageTapticClient::Call(TapticType tapticType) {
    // Plain vibration where there are no haptics; no controller rumble, no host object, the
    // package's default controller.
    engine::HapticsPackage* package = engine::Engine::Current().Module<engine::HapticsPackage>();
    if (!package) {
        engine::log::Warning("PackageTapticClient: this engine has no haptics package");
        return;
    }
    package->Play(ToPackageType(tapticType), true, false, nullptr, -1);
}

}  // namespace AppCore::SDKModules::Haptics
