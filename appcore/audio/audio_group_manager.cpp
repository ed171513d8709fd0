/*
 * Owns the audio groups and makes each one the first time its id is asked for. Lookups ask the
 * groups in the order they were made, so a single lookup returns the match from the oldest group.
 * The game's pause event reaches the default group's layer, which OnCreate must have set up before
 * it subscribes.
 */
#include "appcore/audio/audio_group_manager.h"

#include "appcore/audio/audio_container_extensions.h"
#include "appcore/foundation/service_instance.h"
#include "appcore/foundation/time_manager.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::AudioGroupManager) {}

namespace AppCore {

engine::Ref<AudioGroupManager> AudioGroupManager::_instance;

void AudioGroupManager::OnCreate() {
    // When the claim fails, this object makes no groups and does not subscribe, so a duplicate
    // never reacts to a pause.
    if (!ClaimServiceInstance(_instance, this, *this, Newcomer::DeactivateThenDestroy)) return;
    musicGroup_ = GetGroup(Constants::MusicGroupID);
    defaultGroup_ = GetGroup(Constants::DefaultGroupID);
    if (ITimeManager* time = TimeManager::Instance()) {
        time->OnPauseEvent.Subscribe(this, &AudioGroupManager::OnPause);
    } else {
        engine::log::Error(
            "AudioGroupManager: there is no TimeManager, so pausing the game will not pause sounds");
    }
}

void AudioGroupManager::OnPause(bool pause) {
    // Only the default group is paused; the music group's own layer is left as it is.
    AudioContainerExtensions::SetPause(defaultGroup_, pause);
}

// An unknown id makes a new group instead of failing, so a misspelt one yields an empty group with
// fresh settings. Only an empty id gives null.
IAudioGroup* AudioGroupManager::GetGroup(const std::string& id) {
    if (id.empty()) return nullptr;
    for (const auto& group : _groups) {
        if (group->ID() == id) return group.get();
    }
    // Each group is allocated separately, so pointers handed out earlier stay valid when the
    // vector grows.
    _groups.push_back(std::make_unique<AudioGroup>(id));
    return _groups.back().get();
}

IAudioStream* AudioGroupManager::GetStream(const std::string& id) {
    if (id.empty()) return nullptr;
    for (const auto& group : _groups) {
        if (IAudioStream* found = group->GetStream(id)) return found;
    }
    return nullptr;
}

IAudioStream* AudioGroupManager::GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    for (const auto& group : _groups) {
        if (IAudioStream* found = group->GetStreamByClip(clip)) return found;
    }
    return nullptr;
}

IAudioStream* AudioGroupManager::GetStreamByClip(const std::string& clipName) {
    if (clipName.empty()) return nullptr;
    for (const auto& group : _groups) {
        if (IAudioStream* found = group->GetStreamByClip(clipName)) return found;
    }
    return nullptr;
}

namespace {
// Joins the groups' answers in group order. A nullopt adds nothing, so here an empty id or null
// clip looks the same as no match: an empty vector.
template <class Ask>
std::vector<IAudioStream*> Concatenate(const std::vector<std::unique_ptr<AudioGroup>>& groups, Ask ask) {
    std::vector<IAudioStream*> all;
    for (const auto& group : groups) {
        if (auto found = ask(*group)) all.insert(all.end(), found->begin(), found->end());
    }
    return all;
}
}  // namespace

std::vector<IAudioStream*> AudioGroupManager::GetStreams(const std::string& id) {
    return Concatenate(_groups, [&](AudioGroup& group) { return group.GetStreams(id); });
}

std::vector<IAudioStream*> AudioGroupManager::GetStreamsByClip(
    const std::shared_ptr<engine::AudioClip>& clip) {
    return Concatenate(_groups, [&](AudioGroup& group) { return group.GetStreamsByClip(clip); });
}

std::vector<IAudioStream*> AudioGroupManager::GetStreamsByClip(const std::string& clipName) {
    return Concatenate(_groups, [&](AudioGroup& group) { return group.GetStreamsByClip(clipName); });
}

}  // namespace AppCore
