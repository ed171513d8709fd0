/*
 * Keeps the group's streams as raw pointers, each paired with a weak reference to the component
 * behind it. The lookups run through First or All, which skip entries whose component is gone
 * before touching the stream. The plural lookups return nullopt for an empty name or null clip,
 * and an empty vector when nothing matched.
 */
#include "appcore/audio/audio_group.h"

#include <algorithm>

#include "appcore/audio/i_audio_stream.h"
#include "engine/audio/audio_clip.h"

VELKAR_REFLECT(AppCore::AudioGroup) {
    type.Field<&AudioGroup::_id>().Field<&AudioGroup::_settings>();
}

namespace AppCore {

AudioGroup::AudioGroup(std::string id) : _id(std::move(id)) {}

void AudioGroup::Add(IAudioStream* stream) {
    if (!stream) return;
    // A stream that is not Lifetimed cannot be watched and counts as alive until it is removed, so
    // it must call Remove before it dies.
    auto* owner = dynamic_cast<engine::Lifetimed*>(stream);
    _streams.push_back(Entry{stream, engine::Ref<engine::Lifetimed>(owner), owner != nullptr});
}

// Compares addresses only and never calls the stream, so a dead entry can still be removed. A
// stream added twice needs two calls.
bool AudioGroup::Remove(IAudioStream* stream) {
    auto found = std::find_if(_streams.begin(), _streams.end(),
                              [stream](const Entry& entry) { return entry.stream == stream; });
    if (found == _streams.end()) return false;
    _streams.erase(found);
    return true;
}

std::vector<IAudioStream*> AudioGroup::Streams() const {
    return All([](IAudioStream&) { return true; });
}

template <class Match>
IAudioStream* AudioGroup::First(Match match) const {
    for (const Entry& entry : _streams) {
        // Alive must be tested first, because match calls into the stream.
        if (entry.Alive() && match(*entry.stream)) return entry.stream;
    }
    return nullptr;
}

template <class Match>
std::vector<IAudioStream*> AudioGroup::All(Match match) const {
    // A snapshot of raw pointers: use it at once, since a stream may be destroyed later.
    std::vector<IAudioStream*> found;
    for (const Entry& entry : _streams) {
        if (entry.Alive() && match(*entry.stream)) found.push_back(entry.stream);
    }
    return found;
}

namespace {
// A stream without a clip matches no name.
bool HasClipNamed(const IAudioStream& stream, const std::string& clipName) {
    const auto& clip = stream.Clip();
    return clip && clip->Name() == clipName;
}
}  // namespace

IAudioStream* AudioGroup::GetStream(const std::string& id) {
    if (id.empty()) return nullptr;
    return First([&](IAudioStream& stream) { return stream.ID() == id; });
}

IAudioStream* AudioGroup::GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    return First([&](IAudioStream& stream) { return stream.Clip() == clip; });
}

IAudioStream* AudioGroup::GetStreamByClip(const std::string& clipName) {
    if (clipName.empty()) return nullptr;
    return First([&](IAudioStream& stream) { return HasClipNamed(stream, clipName); });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreams(const std::string& id) {
    if (id.empty()) return std::nullopt;
    return All([&](IAudioStream& stream) { return stream.ID() == id; });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreamsByClip(
    const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return std::nullopt;
    return All([&](IAudioStream& stream) { return stream.Clip() == clip; });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreamsByClip(const std::string& clipName) {
    if (clipName.empty()) return std::nullopt;
    return All([&](IAudioStream& stream) { return HasClipNamed(stream, clipName); });
}

}  // namespace AppCore
