// The layer over the analytics and social-network SDKs: reports the launch events when it
// starts and the level progression when asked. It reads as initialised only once the
// social-network SDK has completed its start-up and the activation has been reported; the
// first scene waits for that.
#pragma once

#include "appcore/integrations/i_analytics_manager.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Pyxo {

class AnalyticsManager final : public engine::Component, public IAnalyticsManager {
    VELKAR_REFLECTED(AnalyticsManager);

public:
    // The device-store key of the first-launch flag (an integer, 1 = launched before).
    static constexpr const char* kWasLaunchedKey = "AppCore.Analytics.WasAnalyticsAlreadyLaunched";

    // The live manager, or null.
    static IAnalyticsManager* Instance();

    bool IsInitialized() const { return _isInitialized; }

    void OnCreate() override;

    // Progression "level_{n}" with status start, fail or complete, sent at once whether or
    // not the manager is initialised yet.
    void SendStartLevel(int levelNumber) override;
    void SendFailLevel(int levelNumber) override;
    void SendCompleteLevel(int levelNumber) override;

private:
    // Asks the social-network SDK to start, with itself as the completion; once the SDK is
    // started, reports the activation and marks the manager initialised.
    void InitializeSocialSdk();
    bool WasAnalyticsAlreadyLaunched() const;
    void SetWasAnalyticsAlreadyLaunched(bool value);

    bool _isInitialized = false;
};

}  // namespace Pyxo
