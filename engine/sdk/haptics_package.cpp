/*
 * Takes haptic requests and passes each through up to three stages: it is kept in memory, tried as
 * plain vibration if the caller allows that, and appended to a text log if the engine has a data
 * folder. The stages run in that order and a later one failing does not undo an earlier one. The
 * controller arguments are only recorded; no rumble is driven from here.
 */
#include "engine/sdk/haptics_package.h"
#include "engine/core/misuse.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/sdk/device_vibration.h"
#include "engine/storage/data_folder_sync.h"

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__)
// A constant rather than a preprocessor block around the message in Play, so both builds compile
// the same code there.
constexpr bool kHapticsInBrowser = true;
#else
constexpr bool kHapticsInBrowser = false;
#endif
const bool kHapticsRegistered = RegisterModule(700, [](Engine& engine) -> std::unique_ptr<EngineModule> {
    return std::make_unique<HapticsPackage>(engine);
});
}  // namespace

const char* HapticFeedbackTypeName(HapticFeedbackType type) {
    switch (type) {
        case HapticFeedbackType::Selection:
            return "Selection";
        case HapticFeedbackType::Success:
            return "Success";
        case HapticFeedbackType::Warning:
            return "Warning";
        case HapticFeedbackType::Failure:
            return "Failure";
        case HapticFeedbackType::LightImpact:
            return "LightImpact";
        case HapticFeedbackType::MediumImpact:
            return "MediumImpact";
        case HapticFeedbackType::HeavyImpact:
            return "HeavyImpact";
        case HapticFeedbackType::RigidImpact:
            return "RigidImpact";
        case HapticFeedbackType::SoftImpact:
            return "SoftImpact";
        case HapticFeedbackType::None:
            return "None";
    }
    // Reached only by a number outside the enum, which is then named like None; the log also
    // prints the number, which tells the two apart.
    return "None";
}

HapticsPackage::HapticsPackage(Engine& engine) {
    // An empty path is what later makes Play stop before the file work.
    if (!engine.Options().dataDir.empty())
        logPath_ = (std::filesystem::path(engine.Options().dataDir) / "haptics.log").string();
}

HapticsPackage& HapticsPackage::Current() {
    HapticsPackage* package = Engine::Current().Module<HapticsPackage>();
    VELKAR_MISUSE_STOP_IF(!package, "HapticsPackage::Current: the running engine has no haptics package");
    return *package;
}

void HapticsPackage::Play(HapticFeedbackType type, bool fallbackVibration, bool controllerRumble,
                          const Object* host, int controllerIndex) {
    HapticRequest request;
    request.type = type;
    request.fallbackVibration = fallbackVibration;
    request.controllerRumble = controllerRumble;
    // The name is copied, so the stored request stays readable after the host object is gone. A
    // null host leaves it empty, which the log prints as "none".
    if (host) request.host = host->Name();
    request.controllerIndex = controllerIndex;
    // Without a running engine there is no clock to ask, and the request is filed under frame 0.
    request.frame = Engine::HasCurrent() ? Engine::Current().GetClock().FrameCount() : 0;
    requests_.push_back(request);
    // A phone's browser has no haptic engine, only the plain vibration the request may fall
    // back to; where there is none either, the log below is all there is.
    const bool vibrated = fallbackVibration && DeviceVibration::Vibrate(type);
    // Logged at most once per package, since a game may ask for haptics many times and the answer
    // would repeat. Outside a browser Vibrate returns false as a matter of course, so the constant
    // keeps the message out.
    if (kHapticsInBrowser && fallbackVibration && !vibrated && !vibrationMissingLogged_) {
        vibrationMissingLogged_ = true;
        log::Info(
            "haptics: the browser did not vibrate (it has no vibration, or the page has not been touched "
            "yet); haptics go to the log");
    }
    if (logPath_.empty()) return;
    // One line per request: frame, type and its number, then the arguments.
    std::ofstream out(logPath_, std::ios::app);
    // A light impact without a host in frame 12 can read: frame=12 type=LightImpact (4)
    // fallbackVibration=on controllerRumble=off host=none controllerIndex=-1.
    out << fmt::format(
        "frame={} type={} ({}) fallbackVibration={} controllerRumble={} host={} controllerIndex={}\n",
        request.frame, HapticFeedbackTypeName(type), static_cast<int>(type), fallbackVibration ? "on" : "off",
        controllerRumble ? "on" : "off", request.host.empty() ? "none" : request.host, controllerIndex);
    // Closing flushes the line, so the test below also catches a write that fails at that point.
    out.close();
    if (!out) {
        log::Warning("haptics: cannot append to {}", logPath_);
        return;
    }
    // Told only after a successful append; a failed one has returned above.
    DataFolderSync::Written();
}

}  // namespace engine
