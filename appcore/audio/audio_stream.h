// AppCore::AudioStream: one playing sound. It drives the audio source on its object and
// feeds it the effective settings of three layers: its own, its group's and the master
// layer (volume and pitch multiply, mute and pause combine with OR, and the override flags
// let a stream ignore parts of its group). Pooled streams come from AudioStreamManager
// through a Builder and go back to the pool when their sound ends:
//
//   AudioStream::GetBuilder().SetClip(clip).SetVolume(0.5f).SetOnComplete(done).Play();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appcore/audio/audio_settings_layer.h"
#include "appcore/audio/i_audio_group.h"
#include "appcore/audio/i_audio_stream.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class AudioSource;
}

namespace AppCore {

class AudioStream final : public engine::Component, public IAudioStream {
    VELKAR_REFLECTED(AudioStream);

public:
    using Callback = std::function<void()>;
    class Builder;

    // A new stream component on the source's object, driving that source, with a fresh own
    // layer; not reset, not subscribed, in no group.
    static AudioStream& CreateFromSource(engine::AudioSource& source);
    // A builder over a new stream on the caller's own source: never pooled.
    static Builder GetBuilder(engine::AudioSource& source);
    // A builder over a pooled stream.
    static Builder GetBuilder();
    // One call: every value left out is that of a reset stream (the group is then the
    // default group). A source that is given and still exists gets a stream of its own;
    // otherwise the stream is pooled.
    static IAudioStream* Play(std::shared_ptr<engine::AudioClip> clip,
                              engine::Ref<engine::AudioSource> source = {}, std::optional<float> volume = {},
                              IAudioGroup* group = nullptr, std::optional<std::string> id = {},
                              std::optional<bool> loop = {}, std::optional<bool> mute = {},
                              std::optional<bool> pause = {}, std::optional<float> pitch = {},
                              std::optional<OverrideAudioSettingsFlag> overrideGroupFlags = {},
                              Callback onComplete = {});

    // --- IAudioStream
    const std::string& ID() const override { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    // Pass straight through to the source.
    bool Loop() const override;
    void SetLoop(bool loop);
    const std::shared_ptr<engine::AudioClip>& Clip() const override;
    void SetClip(std::shared_ptr<engine::AudioClip> clip);
    IAudioGroup* Group() const override { return _group.Get(); }
    OverrideAudioSettingsFlag OverrideGroupFlags() const override { return _overrideGroupFlags; }
    // Stores the flags and applies the effective settings at once.
    void SetOverrideGroupFlags(OverrideAudioSettingsFlag flags);
    IAudioSettingsLayer& Settings() override { return _settings; }

    // The source's pitch; writing it bypasses the layers until the next pitch event.
    float Pitch() const;
    void SetPitch(float pitch);
    engine::AudioSource* Source() const { return _source.Get(); }
    // The effective pause last applied to the source.
    bool EffectivePause() const { return _pause; }

    // Starts the source.
    void Play();
    // Stops the source, then runs the completion callbacks at once.
    void Stop();
    // Appends a completion callback; they run in the order added.
    void SetOnComplete(Callback onComplete);

    // A started stream whose source has stopped (and that is not held by a pause) completes.
    void OnFrame() override;
    // A stream switched off (given back to its pool) resets itself.
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    // Recomputes one quantity from all three layers; the value given is ignored.
    void OnMute(bool mute);
    void OnPause(bool pause);
    void OnVolumeChanged(float volume);
    void OnPitchChanged(float pitch);

    // One quantity of the own, master and group layers, combined in that order; the group's
    // counts unless `flag` overrides it.
    template <class V, class Combine>
    V Layered(V (IAudioSettingsLayer::*read)() const, OverrideAudioSettingsFlag flag, Combine combine) const;
    float EffectiveVolume() const;
    bool EffectiveMute() const;
    bool EffectivePauseNow() const;
    float EffectivePitch() const;
    void ApplyPause(bool pause);
    // Volume, mute and pause from the three layers (not the pitch).
    void InternalUpdate();

    void Subscribe(IAudioSettingsLayer& layer);
    void Unsubscribe(IAudioSettingsLayer& layer);
    void SubscribeSettings();
    void UnsubscribeSettings();
    void SetGroup(IAudioGroup* group);
    void Reset();
    void InvokeComplete();

    bool _pause = false;
    std::string _id;
    engine::Ref<engine::AudioSource> _source;
    AudioSettingsLayer _settings;
    engine::Ref<IAudioGroup> _group;
    OverrideAudioSettingsFlag _overrideGroupFlags = OverrideAudioSettingsFlag::None;
    std::vector<Callback> _onComplete;

    // Which layers hold this stream's handlers: at most one subscription of each per layer.
    bool subscribedOwn_ = false;
    engine::Ref<IAudioSettingsLayer> subscribedMaster_;
    // Set when the source is started, cleared on completion and reset: a stream that was
    // never started (a builder still being filled) does not complete.
    bool started_ = false;
    // While the stream resets its own layer, its handlers do nothing.
    bool resetting_ = false;
    // Counts resets, so completion knows whether the stream began another sound meanwhile.
    std::uint32_t resets_ = 0;
};

// Fills in a stream and plays it. Each setter returns the builder; a builder destroyed or
// disposed before Play gives a pooled stream back to its pool.
class AudioStream::Builder {
public:
    // A new stream on this source (CreateFromSource), not reset.
    explicit Builder(engine::AudioSource& source);
    // Takes over the stream (it must be an AudioStream) and resets it.
    explicit Builder(IAudioStream* stream);
    Builder(Builder&& other) noexcept;
    Builder& operator=(Builder&& other) noexcept;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    Builder& SetClip(std::shared_ptr<engine::AudioClip> clip);
    Builder& SetLoop(bool loop);
    Builder& SetVolume(float volume);
    Builder& SetMute(bool mute);
    Builder& SetPause(bool pause);
    Builder& SetPitch(float pitch);
    Builder& SetGroup(IAudioGroup* group);
    Builder& SetID(std::string id);
    Builder& SetOnComplete(Callback onComplete);
    Builder& SetOverrideGroupFlags(OverrideAudioSettingsFlag overrideSettingsFlag);

    // Starts the sound and hands the stream over; the builder forgets it. Null when the
    // builder holds no stream.
    IAudioStream* Play();
    void Dispose();

    // The stream being filled in, or null.
    AudioStream* Stream() const { return _stream.Get(); }

private:
    engine::Ref<AudioStream> _stream;
};

}  // namespace AppCore
