/*
 * Reports launches and level progress to the analytics SDK and starts the social-network SDK.
 * OnCreate asks for the social start-up first but does not wait for it: the analytics start-up and
 * launch events follow in the same call, while _isInitialized may turn true later. Level events
 * take their own path through SendProgression and do not look at that flag.
 */
#include "appcore/integrations/analytics_manager.h"

#include <fmt/format.h>

#include "appcore/foundation/service_instance.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/sdk/analytics_sdk.h"
#include "engine/sdk/social_network_sdk.h"
#include "engine/storage/device_store.h"

VELKAR_REFLECT(Pyxo::AnalyticsManager) {}

namespace Pyxo {

namespace {
engine::Ref<IAnalyticsManager> g_analyticsManager;

std::string LevelName(int levelNumber) {
    return fmt::format("level_{0}", levelNumber);
}

void SendProgression(engine::ProgressionStatus status, int levelNumber) {
    // Without the module the event is dropped with a warning; it is not queued for later.
    engine::AnalyticsSdk* analytics = engine::Engine::Current().Module<engine::AnalyticsSdk>();
    if (!analytics) {
        engine::log::Warning("AnalyticsManager: this engine has no analytics SDK; {} is not sent",
                             LevelName(levelNumber));
        return;
    }
    analytics->ProgressionEvent(status, LevelName(levelNumber));
}
}  // namespace

IAnalyticsManager* AnalyticsManager::Instance() {
    return g_analyticsManager.Get();
}

void AnalyticsManager::OnCreate() {
    // A second manager leaves before any SDK call, so the launch events are not sent twice.
    if (!AppCore::ClaimServiceInstance(g_analyticsManager, static_cast<IAnalyticsManager*>(this), *this,
                                       AppCore::Newcomer::DestroyAtOnce)) {
        engine::log::Error("AnalyticsManager already exists!");
        return;
    }

    InitializeSocialSdk();
    engine::AnalyticsSdk& analytics = engine::AnalyticsSdk::Current();
    analytics.Initialize();
    if (!WasAnalyticsAlreadyLaunched()) {
        // The flag is written before the event goes out. If the write fails, the error is logged
        // and the event is still sent, and a later launch that finds no flag counts as the first
        // again.
        SetWasAnalyticsAlreadyLaunched(true);
        analytics.DesignEvent("app_first_launch");
    }
    analytics.DesignEvent("app_launch");
}

void AnalyticsManager::InitializeSocialSdk() {
    engine::SocialNetworkSdk& social = engine::SocialNetworkSdk::Current();
    if (!social.IsInitialized()) {
        // The completion runs this method again, and that second pass finds the SDK started and
        // falls through to the activation. If the SDK is already started on the first call, the
        // activation happens at once.
        social.Initialize([this] { InitializeSocialSdk(); }, this);
        return;
    }
    social.ActivateApp();
    _isInitialized = true;
}

bool AnalyticsManager::WasAnalyticsAlreadyLaunched() const {
    try {
        // A missing flag reads as 0, and only exactly 1 counts as launched.
        return engine::DeviceStore::Current().GetInt(kWasLaunchedKey, 0) == 1;
    } catch (const engine::StorageError& error) {
        engine::log::Error("AnalyticsManager: the first-launch flag cannot be read: {}", error.what());
        return false;
    }
}

void AnalyticsManager::SetWasAnalyticsAlreadyLaunched(bool value) {
    try {
        engine::DeviceStore::Current().SetInt(kWasLaunchedKey, value ? 1 : 0);
    } catch (const engine::StorageError& error) {
        engine::log::Error("AnalyticsManager: the first-launch flag cannot be stored: {}", error.what());
    }
}

void AnalyticsManager::SendStartLevel(int levelNumber) {
    SendProgression(engine::ProgressionStatus::Start, levelNumber);
}

void AnalyticsManager::SendFailLevel(int levelNumber) {
    SendProgression(engine::ProgressionStatus::Fail, levelNumber);
}

void AnalyticsManager::SendCompleteLevel(int levelNumber) {
    SendProgression(engine::ProgressionStatus::Complete, levelNumber);
}

}  // namespace Pyxo
