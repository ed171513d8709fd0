// The framework services the gameplay calls, each through its singleton. A missing service is
// an expected absence in a bare scene (tests, tools): the call is skipped.
#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"

#include "appcore/integrations/taptic_type.h"

namespace engine {
class AudioClip;
}
namespace AppCore {
class IInputController;
}

namespace Velkar {

class SFXManager;

namespace services {

// The stored level number and coin total (0 without a data manager).
int StoredLevel();
void SetStoredLevel(int level);
int StoredMoney();
void SetStoredMoney(int money);

void SendStartLevel(int level);
void SendFailLevel(int level);
void SendCompleteLevel(int level);

void Haptic(AppCore::TapticType type);

// One clip of the scene's sound library, or null without a library.
std::shared_ptr<engine::AudioClip> Clip(std::shared_ptr<engine::AudioClip> SFXManager::*clip);
void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch);
// Raised with the clip's name each time PlaySound plays one (the headless report listens).
engine::Event<const std::string&>& SoundPlayed();

// Reloads the level scene asynchronously.
void ChangeToLevelScene();

AppCore::IInputController* Input();

}  // namespace services
}  // namespace Velkar
