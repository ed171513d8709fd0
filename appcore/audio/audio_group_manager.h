// AppCore::AudioGroupManager: the service that owns every audio group. It makes "Music" and
// "Default" at start-up and links the game's pause to the default group, so sound effects
// hold while the game is paused and music plays on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appcore/audio/audio_group.h"
#include "appcore/audio/i_audio_group_manager.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class AudioGroupManager final : public engine::Component, public IAudioGroupManager {
    VELKAR_REFLECTED(AudioGroupManager);

public:
    struct Constants {
        static constexpr const char* MusicGroupID = "Music";
        static constexpr const char* DefaultGroupID = "Default";
    };

    // The live group manager, or null.
    static IAudioGroupManager* Instance() { return _instance.Get(); }

    IAudioGroup* DefaultGroup() const override { return defaultGroup_; }
    IAudioGroup* MusicGroup() const override { return musicGroup_; }
    IAudioGroup* GetGroup(const std::string& id) override;
    IAudioStream* GetStream(const std::string& id) override;
    IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) override;
    IAudioStream* GetStreamByClip(const std::string& clipName) override;
    std::vector<IAudioStream*> GetStreams(const std::string& id) override;
    std::vector<IAudioStream*> GetStreamsByClip(const std::shared_ptr<engine::AudioClip>& clip) override;
    std::vector<IAudioStream*> GetStreamsByClip(const std::string& clipName) override;

    // A second manager removes its own object; the first one becomes the instance, survives
    // scene changes, makes the two groups and follows the time manager's pause.
    void OnCreate() override;

private:
    void OnPause(bool pause);

    static engine::Ref<AudioGroupManager> _instance;
    // Every group ever asked for, in creation order; never removed.
    std::vector<std::unique_ptr<AudioGroup>> _groups;
    IAudioGroup* musicGroup_ = nullptr;
    IAudioGroup* defaultGroup_ = nullptr;
};

}  // namespace AppCore
