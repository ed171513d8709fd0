// AppCore::AudioGroup: a named group layer and the streams currently in it, in the order
// they joined. Streams add and remove themselves. Lifetimed, so a stream's reference to its
// group reads as gone if the group goes first.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appcore/audio/audio_settings_layer.h"
#include "appcore/audio/i_audio_group.h"
#include "engine/core/lifetime.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class AudioGroup final : public IAudioGroup, public engine::Lifetimed {
    VELKAR_REFLECTED(AudioGroup);

public:
    explicit AudioGroup(std::string id = {});

    const std::string& ID() const override { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    IAudioSettingsLayer& Settings() override { return _settings; }

    // Appends, without a duplicate check.
    void Add(IAudioStream* stream);
    // Removes the first occurrence; false when there was none.
    bool Remove(IAudioStream* stream);
    // The live streams in joining order.
    std::vector<IAudioStream*> Streams() const;

    IAudioStream* GetStream(const std::string& id) override;
    IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) override;
    IAudioStream* GetStreamByClip(const std::string& clipName) override;
    std::optional<std::vector<IAudioStream*>> GetStreams(const std::string& id) override;
    std::optional<std::vector<IAudioStream*>> GetStreamsByClip(
        const std::shared_ptr<engine::AudioClip>& clip) override;
    std::optional<std::vector<IAudioStream*>> GetStreamsByClip(const std::string& clipName) override;

private:
    struct Entry {
        IAudioStream* stream;
        // The component behind the stream, when it is one: a stream destroyed this frame
        // (gone from lookups at once, out of the list at the end of the frame) is skipped.
        engine::Ref<engine::Lifetimed> owner;
        bool watched;
        bool Alive() const { return !watched || owner; }
    };
    template <class Match>
    IAudioStream* First(Match match) const;
    template <class Match>
    std::vector<IAudioStream*> All(Match match) const;

    std::string _id;
    std::vector<Entry> _streams;
    AudioSettingsLayer _settings;
};

}  // namespace AppCore
