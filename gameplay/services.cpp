/*
 * Wraps the framework singletons in free functions, so gameplay code need not test for a missing
 * service at each call. Most wrappers look the service up on the spot, forward the call if it is
 * there, and otherwise leave one warning in the log. Reads fall back to 0 or null. Sound takes two
 * steps: Clip picks a clip from the library, and PlaySound accepts the null that Clip may return.
 */
#include "gameplay/services.h"

#include <set>
#include <string>

#include "appcore/audio/audio_clip_extensions.h"
#include "appcore/foundation/input_controller.h"
#include "appcore/foundation/scene_manager.h"
#include "appcore/foundation/scene_name.h"
#include "appcore/integrations/analytics_manager.h"
#include "appcore/integrations/taptic_manager.h"
#include "appcore/persistence/data_container.h"
#include "appcore/persistence/data_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "gameplay/sfx/sfx_manager.h"

namespace Velkar::services {

namespace {

// Gameplay runs without the framework's services in tests and tools; what it then leaves
// undone is said once per service, never skipped silently.
void SayAbsentOnce(const char* service, const char* consequence) {
    static std::set<std::string> said;
    // insert reports false in second for a name already present, which keeps later calls quiet.
    // The name alone is the key, so the consequence logged is the one given by the first caller.
    // The set lasts as long as the process, across scene changes.
    if (said.insert(service).second)
        engine::log::Warning("{} is not running: {} (said once)", service, consequence);
}

}  // namespace

namespace {

// Looked up again on each call and not cached, so a container that appears or goes away later is
// noticed.
AppCore::DataContainer* Data() {
    AppCore::DataContainer* data = AppCore::DataManager::LiveDataContainer();
    if (!data) SayAbsentOnce("DataManager", "the level and the coins read as 0 and are not stored");
    return data;
}

}  // namespace

int StoredLevel() {
    AppCore::DataContainer* data = Data();
    // A result of 0 can mean a stored zero or no container; callers cannot tell the two apart.
    return data ? data->Level() : 0;
}

void SetStoredLevel(int level) {
    if (AppCore::DataContainer* data = Data()) data->SetLevel(level);
}

int StoredMoney() {
    AppCore::DataContainer* data = Data();
    return data ? data->Money() : 0;
}

void SetStoredMoney(int money) {
    if (AppCore::DataContainer* data = Data()) data->SetMoney(money);
}

// Takes a pointer to member, such as &SFXManager::KillClip, so the caller names the clip without
// touching the library, and the null test stays in one place.
std::shared_ptr<engine::AudioClip> Clip(std::shared_ptr<engine::AudioClip> SFXManager::*clip) {
    const SFXManager* library = SFXManager::Instance.Get();
    if (!library) SayAbsentOnce("SFXManager", "sounds are not played");
    return library ? library->*clip : nullptr;
}

void ChangeToLevelScene() {
    if (AppCore::ISceneManager* scenes = AppCore::SceneManager::Instance()) {
        scenes->ChangeScene(AppCore::SceneName::Level, true);
    } else {
        SayAbsentOnce("SceneManager", "the level scene is not loaded again");
    }
}

AppCore::IInputController* Input() {
    // Passed on without a report of absence, so the caller has to handle null.
    return AppCore::InputController::Instance();
}

void SendStartLevel(int level) {
    if (Pyxo::IAnalyticsManager* analytics = Pyxo::AnalyticsManager::Instance()) {
        analytics->SendStartLevel(level);
    } else {
        // The three senders share this service name, so together they log a single warning.
        SayAbsentOnce("AnalyticsManager", "progression events are not sent");
    }
}

void SendFailLevel(int level) {
    if (Pyxo::IAnalyticsManager* analytics = Pyxo::AnalyticsManager::Instance()) {
        analytics->SendFailLevel(level);
    } else {
        SayAbsentOnce("AnalyticsManager", "progression events are not sent");
    }
}

void SendCompleteLevel(int level) {
    if (Pyxo::IAnalyticsManager* analytics = Pyxo::AnalyticsManager::Instance()) {
        analytics->SendCompleteLevel(level);
    } else {
        SayAbsentOnce("AnalyticsManager", "progression events are not sent");
    }
}

void Haptic(AppCore::TapticType type) {
    if (AppCore::TapticManager* haptics = AppCore::TapticManager::Instance()) {
        haptics->Call(type);
    } else {
        SayAbsentOnce("TapticManager", "haptics are not played");
    }
}

void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) {
    // No library in the scene (tests, tools), or a sound it leaves empty: silence.
    if (!clip) return;
    AudioClipExtensions::Play(clip, volume, pitch);
    // Raised after the clip is handed to playback; a null clip has already returned, so listeners
    // do not hear of it.
    SoundPlayed().Raise(clip->Name());
}

engine::Event<const std::string&>& SoundPlayed() {
    // Built on first use, so a listener can subscribe before any sound has played, whatever the
    // order of static initialisation.
    static engine::Event<const std::string&> played;
    return played;
}

}  // namespace Velkar::services
