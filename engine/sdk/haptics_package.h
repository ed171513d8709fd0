// The device's haptics package: plays one feedback type once. The desktop back end has no
// motor: it keeps every request in memory (tests, reports) and appends it to haptics.log in
// the data folder. In a phone's browser it also vibrates (DeviceVibration).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine_module.h"

namespace engine {

class Engine;
class Object;

// The package's own numbering.
enum class HapticFeedbackType : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

const char* HapticFeedbackTypeName(HapticFeedbackType type);

struct HapticRequest {
    HapticFeedbackType type = HapticFeedbackType::None;
    bool fallbackVibration = true;  // plain vibration on devices without haptics
    bool controllerRumble = false;  // also rumble game controllers
    std::string host;               // name of the host object of timed effects; empty = none
    int controllerIndex = -1;       // -1 = the package's default controller
    std::int64_t frame = 0;         // frame in which it was asked for
};

class HapticsPackage final : public EngineModule {
public:
    explicit HapticsPackage(Engine& engine);

    // The running engine's package; without one, a misuse that stops.
    static HapticsPackage& Current();

    void Play(HapticFeedbackType type, bool fallbackVibration, bool controllerRumble, const Object* host,
              int controllerIndex);

    const std::vector<HapticRequest>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    // Empty when the engine has no data folder (memory only).
    const std::string& LogPath() const { return logPath_; }

private:
    std::vector<HapticRequest> requests_;
    std::string logPath_;
    bool vibrationMissingLogged_ = false;
};

}  // namespace engine
