#include "gameplay/services.h"

#include "appcore/audio/audio_clip_extensions.h"
#include "appcore/foundation/input_controller.h"
#include "appcore/foundation/scene_manager.h"
#include "appcore/foundation/scene_name.h"
#include "appcore/integrations/analytics_manager.h"
#include "appcore/integrations/taptic_manager.h"
#include "appcore/persistence/data_container.h"
#include "appcore/persistence/data_manager.h"
#include "engine/audio/audio_clip.h"
#include "gameplay/sfx/sfx_manager.h"

namespace Velkar::services {

int StoredLevel() {
    AppCore::DataContainer* data = AppCore::DataManager::LiveDataContainer();
    return data ? data->Level() : 0;
}

void SetStoredLevel(int level) {
    if (AppCore::DataContainer* data = AppCore::DataManager::LiveDataContainer()) data->SetLevel(level);
}

int StoredMoney() {
    AppCore::DataContainer* data = AppCore::DataManager::LiveDataContainer();
    return data ? data->Money() : 0;
}

void SetStoredMoney(int money) {
    if (AppCore::DataContainer* data = AppCore::DataManager::LiveDataContainer()) data->SetMoney(money);
}

std::shared_ptr<engine::AudioClip> Clip(std::shared_ptr<engine::AudioClip> SFXManager::*clip) {
    const SFXManager* library = SFXManager::Instance.Get();
    return library ? library->*clip : nullptr;
}

void ChangeToLevelScene() {
    if (AppCore::ISceneManager* scenes = AppCore::SceneManager::Instance()) {
        scenes->ChangeScene(AppCore::SceneName::Level, true);
    }
}

AppCore::IInputController* Input() {
    return AppCore::InputController::Instance();
}

void SendStartLevel(int level) {
    if (Pyxo::IAnalyticsManager* analytics = Pyxo::AnalyticsManager::Instance())
        analytics->SendStartLevel(level);
}

void SendFailLevel(int level) {
    if (Pyxo::IAnalyticsManager* analytics = Pyxo::AnalyticsManager::Instance())
        analytics->SendFailLevel(level);
}

void SendCompleteLevel(int level) {
    if (Pyxo::IAnalyticsManager* analytics = Pyxo::AnalyticsManager::Instance())
        analytics->SendCompleteLevel(level);
}

void Haptic(AppCore::TapticType type) {
    if (AppCore::TapticManager* haptics = AppCore::TapticManager::Instance()) haptics->Call(type);
}

void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) {
    // No library in the scene (tests, tools): silence, not an error.
    if (!clip) return;
    AudioClipExtensions::Play(clip, volume, pitch);
    SoundPlayed().Raise(clip->Name());
}

engine::Event<const std::string&>& SoundPlayed() {
    static engine::Event<const std::string&> played;
    return played;
}

}  // namespace Velkar::services
