/*
 * Turns the own, master and group layers into the values of one audio source. An event from a
 * layer makes the stream recompute that one quantity from all three layers and pass it on. A
 * Builder fills a stream in, and its Play joins a group, subscribes, starts the source and applies
 * the pause; OnFrame then watches for the end of the sound, or Stop forces it, and both run the
 * completion callbacks. Reset returns the stream to neutral for its next sound, and the started,
 * resetting and reset-count fields keep events and callbacks of one sound from reaching another.
 */
#include "appcore/audio/audio_stream.h"

#include <functional>

#include "appcore/audio/audio_group.h"
#include "appcore/audio/audio_group_manager.h"
#include "appcore/audio/audio_settings_manager.h"
#include "appcore/audio/audio_stream_manager.h"
#include "appcore/utilities/i_poolable.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::AudioStream) {
    type.Field<&AudioStream::_id>()
        .Field<&AudioStream::_source>()
        .Field<&AudioStream::_settings>()
        .Field<&AudioStream::_overrideGroupFlags>();
}

namespace AppCore {

namespace {

// Clip returns a reference, so the case without a source needs an empty pointer that outlives the
// call.
const std::shared_ptr<engine::AudioClip> kNoClip;

IAudioSettingsLayer* MasterLayer() {
    IAudioSettingsManager* manager = AudioSettingsManager::Instance();
    return manager ? &manager->Settings() : nullptr;
}

// The interface carries no lifetime of its own, so the cast looks for the Lifetimed side of the
// object, which AudioSettingsLayer has; a layer without one gives an empty reference.
engine::Ref<IAudioSettingsLayer> RefTo(IAudioSettingsLayer& layer) {
    if (auto* owner = dynamic_cast<engine::Lifetimed*>(&layer))
        return engine::Ref<IAudioSettingsLayer>(&layer, *owner);
    return {};
}

}  // namespace

// --- making streams

AudioStream& AudioStream::CreateFromSource(engine::AudioSource& source) {
    AudioStream& stream = source.GetObject().AddComponent<AudioStream>();
    stream._source = engine::Ref<engine::AudioSource>(&source);
    return stream;
}

AudioStream::Builder AudioStream::GetBuilder(engine::AudioSource& source) {
    return Builder(source);
}

AudioStream::Builder AudioStream::GetBuilder() {
    IAudioStreamManager* manager = AudioStreamManager::Instance();
    if (!manager) {
        engine::log::Error("AudioStreamManager does not exist: the sound is not played");
        // An empty builder lets the caller's chain run on unchecked: its setters do nothing and
        // its Play returns null.
        return Builder(static_cast<IAudioStream*>(nullptr));
    }
    return manager->GetStreamBuilder();
}

IAudioStream* AudioStream::Play(std::shared_ptr<engine::AudioClip> clip,
                                engine::Ref<engine::AudioSource> source, std::optional<float> volume,
                                IAudioGroup* group, std::optional<std::string> id, std::optional<bool> loop,
                                std::optional<bool> mute, std::optional<bool> pause,
                                std::optional<float> pitch,
                                std::optional<OverrideAudioSettingsFlag> overrideGroupFlags,
                                Callback onComplete) {
    Builder builder = source ? GetBuilder(*source) : GetBuilder();
    builder.SetClip(std::move(clip));
    if (group) builder.SetGroup(group);
    if (id) builder.SetID(std::move(*id));
    if (loop) builder.SetLoop(*loop);
    if (volume) builder.SetVolume(*volume);
    if (mute) builder.SetMute(*mute);
    if (pause) builder.SetPause(*pause);
    if (pitch) builder.SetPitch(*pitch);
    if (overrideGroupFlags) builder.SetOverrideGroupFlags(*overrideGroupFlags);
    if (onComplete) builder.SetOnComplete(std::move(onComplete));
    return builder.Play();
}

// --- pass-through properties

bool AudioStream::Loop() const {
    engine::AudioSource* source = _source.Get();
    return source && source->Loop();
}

void AudioStream::SetLoop(bool loop) {
    if (engine::AudioSource* source = _source.Get()) source->SetLoop(loop);
}

const std::shared_ptr<engine::AudioClip>& AudioStream::Clip() const {
    engine::AudioSource* source = _source.Get();
    return source ? source->Clip() : kNoClip;
}

void AudioStream::SetClip(std::shared_ptr<engine::AudioClip> clip) {
    if (engine::AudioSource* source = _source.Get()) source->SetClip(std::move(clip));
}

float AudioStream::Pitch() const {
    engine::AudioSource* source = _source.Get();
    return source ? source->Pitch() : 1.0f;
}

void AudioStream::SetPitch(float pitch) {
    if (engine::AudioSource* source = _source.Get()) source->SetPitch(pitch);
}

void AudioStream::SetOverrideGroupFlags(OverrideAudioSettingsFlag flags) {
    _overrideGroupFlags = flags;
    InternalUpdate();
}

// --- the three layers

template <class V, class Combine>
V AudioStream::Layered(V (IAudioSettingsLayer::*read)() const, OverrideAudioSettingsFlag flag,
                       Combine combine) const {
    // A missing master or group is skipped, which equals a factor of 1 or an OR with false. For
    // example, own volume 0.5, master 0.8 and group 0.5 give 0.2; with the Volume flag set the
    // group is left out and the result is 0.4.
    V value = (_settings.*read)();
    if (IAudioSettingsLayer* master = MasterLayer()) value = combine(value, (master->*read)());
    if (IAudioGroup* group = _group.Get(); group && !HasFlag(_overrideGroupFlags, flag))
        value = combine(value, (group->Settings().*read)());
    return value;
}

float AudioStream::EffectiveVolume() const {
    return Layered(&IAudioSettingsLayer::Volume, OverrideAudioSettingsFlag::Volume, std::multiplies<float>());
}

bool AudioStream::EffectiveMute() const {
    return Layered(&IAudioSettingsLayer::Mute, OverrideAudioSettingsFlag::Mute, std::logical_or<bool>());
}

bool AudioStream::EffectivePauseNow() const {
    return Layered(&IAudioSettingsLayer::Pause, OverrideAudioSettingsFlag::Pause, std::logical_or<bool>());
}

float AudioStream::EffectivePitch() const {
    return Layered(&IAudioSettingsLayer::Pitch, OverrideAudioSettingsFlag::Pitch, std::multiplies<float>());
}

void AudioStream::ApplyPause(bool pause) {
    // Stored even when there is no source, because OnFrame reads it to tell a held sound from a
    // finished one.
    _pause = pause;
    engine::AudioSource* source = _source.Get();
    if (!source) return;
    if (pause) {
        source->Pause();
    } else {
        source->Resume();
    }
}

void AudioStream::InternalUpdate() {
    if (engine::AudioSource* source = _source.Get()) {
        source->SetVolume(EffectiveVolume());
        source->SetMute(EffectiveMute());
    }
    ApplyPause(EffectivePauseNow());
}

// The event carries the value of one layer only, so the handlers here recompute instead of using
// it: when the master is unmuted while the group is still muted, the source must stay muted.
void AudioStream::OnMute(bool) {
    if (resetting_) return;
    if (engine::AudioSource* source = _source.Get()) source->SetMute(EffectiveMute());
}

void AudioStream::OnPause(bool) {
    if (resetting_) return;
    ApplyPause(EffectivePauseNow());
}

void AudioStream::OnVolumeChanged(float) {
    if (resetting_) return;
    if (engine::AudioSource* source = _source.Get()) source->SetVolume(EffectiveVolume());
}

void AudioStream::OnPitchChanged(float) {
    if (resetting_) return;
    if (engine::AudioSource* source = _source.Get()) source->SetPitch(EffectivePitch());
}

// --- subscriptions

void AudioStream::Subscribe(IAudioSettingsLayer& layer) {
    layer.OnMute.Subscribe(this, &AudioStream::OnMute);
    layer.OnPause.Subscribe(this, &AudioStream::OnPause);
    layer.OnVolumeChanged.Subscribe(this, &AudioStream::OnVolumeChanged);
    layer.OnPitchChanged.Subscribe(this, &AudioStream::OnPitchChanged);
}

void AudioStream::Unsubscribe(IAudioSettingsLayer& layer) {
    layer.OnMute.Unsubscribe(this, &AudioStream::OnMute);
    layer.OnPause.Unsubscribe(this, &AudioStream::OnPause);
    layer.OnVolumeChanged.Unsubscribe(this, &AudioStream::OnVolumeChanged);
    layer.OnPitchChanged.Unsubscribe(this, &AudioStream::OnPitchChanged);
}

void AudioStream::SubscribeSettings() {
    if (!subscribedOwn_) {
        Subscribe(_settings);
        subscribedOwn_ = true;
    }
    IAudioSettingsLayer* master = MasterLayer();
    // Runs on every reset and every Builder::Play, so an unchanged master must not be subscribed
    // to again. If the old master is already destroyed, its reference reads null and there is
    // nothing to unsubscribe from.
    if (master && subscribedMaster_.Get() != master) {
        // A master layer replaced since (a new settings manager) loses this stream's handlers.
        if (IAudioSettingsLayer* old = subscribedMaster_.Get()) Unsubscribe(*old);
        Subscribe(*master);
        subscribedMaster_ = RefTo(*master);
    }
}

void AudioStream::UnsubscribeSettings() {
    if (subscribedOwn_) {
        Unsubscribe(_settings);
        subscribedOwn_ = false;
    }
    if (IAudioSettingsLayer* master = subscribedMaster_.Get()) Unsubscribe(*master);
    subscribedMaster_.Reset();
}

void AudioStream::SetGroup(IAudioGroup* group) {
    auto* audioGroup = dynamic_cast<AudioGroup*>(group);
    // Checked before the current group is left, since the message promises that the stream stays
    // where it is.
    VELKAR_MISUSE_IF(group && !audioGroup,
                     "AudioStream::SetGroup: a group must be an AudioGroup; '{}' stays where it is",
                     GetObject().Path());
    // Leaving the old group first keeps a single subscription of each handler, even when the same
    // group is set again.
    if (IAudioGroup* current = _group.Get()) {
        Unsubscribe(current->Settings());
        if (auto* currentGroup = dynamic_cast<AudioGroup*>(current)) currentGroup->Remove(this);
    }
    _group.Reset();
    if (!audioGroup) return;
    _group = engine::Ref<IAudioGroup>(group, *audioGroup);
    audioGroup->Add(this);
    // Subscribing applies nothing by itself: the new group's values reach the source with its next
    // event, or when Builder::Play or InternalUpdate pushes them.
    Subscribe(audioGroup->Settings());
}

// --- life of a stream

void AudioStream::Reset() {
    // Unsubscribing from the own and master layers here and subscribing again below would
    // leave the same single subscription of each handler, at the cost of remaking them for
    // every sound; instead the handlers stand still while the own layer resets.
    resetting_ = true;
    SetGroup(nullptr);
    _id.clear();
    _pause = false;
    started_ = false;
    ++resets_;
    // This raises volume and pitch events even when the values are already 1. The handlers skip
    // them while resetting_ is set, and the one InternalUpdate at the end applies the result.
    _settings.Reset();
    _onComplete.clear();
    if (engine::AudioSource* source = _source.Get()) {
        source->SetLoop(false);
        source->SetClip(nullptr);
        // InternalUpdate leaves the pitch alone, so the neutral value is written here; the layered
        // pitch follows in Builder::Play.
        source->SetPitch(1.0f);
    }
    _overrideGroupFlags = OverrideAudioSettingsFlag::None;
    resetting_ = false;
    // Needed for a stream's first reset, when it has no handlers yet, and to move to a master
    // layer that was replaced since the last sound.
    SubscribeSettings();
    InternalUpdate();
}

void AudioStream::Play() {
    // Set even when the source is gone: unless paused, the next OnFrame then finds nothing playing
    // and completes the stream, so its callbacks still run.
    started_ = true;
    if (engine::AudioSource* source = _source.Get()) source->Play();
}

void AudioStream::Stop() {
    // Cleared before the callbacks, so that OnFrame does not complete the same sound a second
    // time.
    started_ = false;
    if (engine::AudioSource* source = _source.Get()) source->Stop();
    InvokeComplete();
}

void AudioStream::SetOnComplete(Callback onComplete) {
    _onComplete.push_back(std::move(onComplete));
}

void AudioStream::InvokeComplete() {
    if (_onComplete.empty()) return;
    // For example, with the count at 3, a callback that resets the stream makes it 4, and whatever
    // is in the list afterwards belongs to the next sound and stays. If the count is still 3, late
    // additions are cleared.
    const std::uint32_t resetsBefore = resets_;
    // The callbacks run from a list of their own: the first one of a pooled stream gives
    // the stream back, which resets it and clears the stream's list.
    std::vector<Callback> running = std::move(_onComplete);
    _onComplete.clear();
    for (const Callback& callback : running) {
        // An empty std::function throws when called, so one passed to SetOnComplete is skipped
        // here.
        if (callback) callback();
    }
    // Callbacks added while they ran are dropped with them, unless the stream was reset and
    // taken for another sound meanwhile: those belong to that sound.
    if (resets_ == resetsBefore) _onComplete.clear();
    // If the next sound has already added callbacks, the swap would move them into the local list
    // and lose them, so the old storage is given up instead.
    if (_onComplete.empty()) {
        // Keep the storage for the next sound.
        running.clear();
        _onComplete.swap(running);
    }
}

void AudioStream::OnFrame() {
    if (!started_ || _pause) return;
    engine::AudioSource* source = _source.Get();
    if (source && source->IsPlaying()) return;
    // Cleared before the callbacks run, so one that starts this stream again has its new start
    // kept.
    started_ = false;
    InvokeComplete();
}

void AudioStream::OnDeactivated() {
    // Going with its object: OnDestroyed follows and cleans up.
    if (!IsAlive()) return;
    Reset();
}

void AudioStream::OnDestroyed() {
    // The master and group layers can outlive this stream, so its handlers must come off them;
    // SetGroup(nullptr) also takes the stream out of the group's list.
    UnsubscribeSettings();
    SetGroup(nullptr);
}

// --- Builder

AudioStream::Builder::Builder(engine::AudioSource& source)
    : _stream(&AudioStream::CreateFromSource(source)) {}

AudioStream::Builder::Builder(IAudioStream* stream) {
    if (!stream) return;
    auto* audioStream = dynamic_cast<AudioStream*>(stream);
    VELKAR_MISUSE_IF(!audioStream, "AudioStream::Builder: the stream must be an AudioStream");
    _stream = engine::Ref<AudioStream>(audioStream);
    audioStream->Reset();
}

AudioStream::Builder::Builder(Builder&& other) noexcept : _stream(std::move(other._stream)) {
    // Emptied so that only one builder can play the stream or give it back.
    other._stream.Reset();
}

AudioStream::Builder& AudioStream::Builder::operator=(Builder&& other) noexcept {
    if (this != &other) {
        // The stream held so far was never played, so it goes back to its pool before the
        // reference is overwritten.
        Dispose();
        _stream = std::move(other._stream);
        other._stream.Reset();
    }
    return *this;
}

AudioStream::Builder::~Builder() {
    Dispose();
}

AudioStream::Builder& AudioStream::Builder::SetClip(std::shared_ptr<engine::AudioClip> clip) {
    if (AudioStream* stream = _stream.Get()) stream->SetClip(std::move(clip));
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetLoop(bool loop) {
    if (AudioStream* stream = _stream.Get()) stream->SetLoop(loop);
    return *this;
}

// Volume, mute, pause and pitch go to the own layer, not to the source. A pooled stream is
// subscribed since its reset and passes them on at once; one on the caller's own source gets them
// in Play.
AudioStream::Builder& AudioStream::Builder::SetVolume(float volume) {
    if (AudioStream* stream = _stream.Get()) stream->_settings.SetVolume(volume);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetMute(bool mute) {
    if (AudioStream* stream = _stream.Get()) stream->_settings.SetMute(mute);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetPause(bool pause) {
    if (AudioStream* stream = _stream.Get()) stream->_settings.SetPause(pause);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetPitch(float pitch) {
    // AudioStream::SetPitch would write to the source directly, and Play would then overwrite it
    // with the layered pitch.
    if (AudioStream* stream = _stream.Get()) stream->_settings.SetPitch(pitch);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetGroup(IAudioGroup* group) {
    if (AudioStream* stream = _stream.Get()) stream->SetGroup(group);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetID(std::string id) {
    if (AudioStream* stream = _stream.Get()) stream->SetID(std::move(id));
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOnComplete(Callback onComplete) {
    if (AudioStream* stream = _stream.Get()) stream->SetOnComplete(std::move(onComplete));
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOverrideGroupFlags(
    OverrideAudioSettingsFlag overrideSettingsFlag) {
    if (AudioStream* stream = _stream.Get()) stream->SetOverrideGroupFlags(overrideSettingsFlag);
    return *this;
}

IAudioStream* AudioStream::Builder::Play() {
    AudioStream* stream = _stream.Get();
    if (!stream) return nullptr;
    // A group chosen through SetGroup is kept; the default one is only a fallback. Without a group
    // manager the sound plays with its own and the master layer alone.
    if (!stream->_group) {
        if (IAudioGroupManager* groups = AudioGroupManager::Instance())
            stream->SetGroup(groups->DefaultGroup());
    }
    stream->SubscribeSettings();
    // Volume, mute and pitch go to the source before it starts, so the first samples
    // already have them; the pause can only follow the start. The pitch would otherwise wait
    // for the next pitch event: a stream on the caller's own source heard no event for its
    // own SetPitch (it subscribes only here), and a pooled one joins its group only here.
    if (engine::AudioSource* source = stream->_source.Get()) {
        source->SetVolume(stream->EffectiveVolume());
        source->SetMute(stream->EffectiveMute());
        source->SetPitch(stream->EffectivePitch());
    }
    stream->Play();
    stream->InternalUpdate();
    // Forgetting the stream keeps the builder's destructor from returning a playing sound to the
    // pool.
    _stream.Reset();
    return stream;
}

void AudioStream::Builder::Dispose() {
    AudioStream* stream = _stream.Get();
    // Dropped before Return, so a second Dispose or the destructor finds nothing to give back. An
    // object without an IPoolable component keeps its stream, as with a caller's plain source.
    _stream.Reset();
    if (!stream) return;
    if (IPoolable* poolable = stream->GetObject().GetComponent<IPoolable>()) poolable->Return();
}

}  // namespace AppCore
