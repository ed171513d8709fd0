/*
 * Plays clips through OpenAL. Open brings up the default device and makes its context current,
 * which the al calls in the rest of the code rely on, and CreateVoice hands out voices that each
 * drive one source. Giving a voice a clip asks the shared Device for that clip's buffer, which
 * converts and uploads the samples on the first request and comes from a map afterwards.
 * SetListener stores the position that SetPlacement blends against, so a partly positional voice
 * needs its placement sent again once the listener has moved. Advance drops the buffers of expired
 * clips from time to time.
 */
#include "engine/audio/internal/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/quiet_sound_system.h"

namespace engine {

namespace {
// The game's space has +Z forward with +X right (left-handed); OpenAL looks down -Z with +X
// right. Mirroring Z maps one onto the other.
Vec3 ToAl(const Vec3& v) {
    return {v.x, v.y, -v.z};
}
}  // namespace

struct OpenALAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    bool floatSamples = false;
    Vec3 listenerPosition{0.0f};
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; its expiry is what tells Prune that
        // the buffer can go.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    std::unordered_map<std::uint64_t, Buffer> buffers;

    ~Device() {
        // Buffers belong to the context, so it has to be current while they are deleted, and it is
        // released before being destroyed, ahead of the device it was made on. Also runs on a
        // half-opened Device when Open fails, hence the null checks below.
        alcMakeContextCurrent(context);
        for (auto& [clipId, buffer] : buffers)
            alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    // Needs a non-null clip. The upload happens at most once for as long as the entry stays in the
    // map, so the full sample copy below is paid by the first voice that takes the clip.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip->Id());
        if (it != buffers.end()) return it->second.id;
        ALuint id = 0;
        alGenBuffers(1, &id);
        const bool stereo = clip->Channels() >= 2;
        const std::vector<float>& samples = clip->Samples();
        // OpenAL takes mono or stereo; any further channels are dropped.
        const std::size_t frames = static_cast<std::size_t>(clip->FrameCount());
        const std::size_t take = stereo ? 2 : 1;
        // Samples are interleaved, so the source steps by the clip's own channel count and the
        // copy by the channels kept. With 6 channels, frame 1 reads samples 6 and 7 and writes
        // them to 2 and 3.
        const std::size_t stride = static_cast<std::size_t>(clip->Channels());
        if (floatSamples) {
            std::vector<float> data(frames * take);
            for (std::size_t f = 0; f < frames; ++f) {
                for (std::size_t c = 0; c < take; ++c)
                    data[f * take + c] = samples[f * stride + c];
            }
            // The float formats come from an extension, so their values are asked for by name at
            // run time; floatSamples says that the extension is there.
            const ALenum format =
                alGetEnumValue(stereo ? "AL_FORMAT_STEREO_FLOAT32" : "AL_FORMAT_MONO_FLOAT32");
            alBufferData(id, format, data.data(), static_cast<ALsizei>(data.size() * sizeof(float)),
                         clip->SampleRate());
        } else {
            std::vector<std::int16_t> data(frames * take);
            for (std::size_t f = 0; f < frames; ++f) {
                for (std::size_t c = 0; c < take; ++c) {
                    // Clamped first, as a sample beyond full scale would not fit 16 bits: 1.5
                    // becomes 1.0 and is stored as 32767, -1.0 as -32767, and 0.5 gives 16383.5,
                    // rounded to 16384.
                    const float s = std::clamp(samples[f * stride + c], -1.0f, 1.0f);
                    data[f * take + c] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
                }
            }
            alBufferData(id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                         static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip->SampleRate());
        }
        buffers.emplace(clip->Id(), Buffer{clip, id});
        return id;
    }

    // Buffers of clips nobody holds any more. A voice keeps its clip alive while the buffer
    // is attached to its source, so none of these is attached.
    void Prune() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

namespace {

class OpenALVoice final : public AudioVoice {
public:
    explicit OpenALVoice(std::shared_ptr<OpenALAudioBackend::Device> device) : device_(std::move(device)) {
        // Clears any error left by an earlier call, so that the check below sees only whether the
        // source was made. On failure source_ stays 0 and the voice turns silent: its setters and
        // controls do nothing, State answers Stopped and Position 0.
        alGetError();
        alGenSources(1, &source_);
        if (alGetError() != AL_NO_ERROR) source_ = 0;
        SetPlacement(VoicePlacement{});
    }
    ~OpenALVoice() override {
        // The buffer is detached before clip_ is released, as OpenAL refuses to delete a buffer
        // still attached to a source. This body runs before the members go, so device_ still keeps
        // the context alive here.
        if (source_) {
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
        }
    }

    void SetClip(std::shared_ptr<const AudioClip> clip) override {
        if (!source_) return;
        // Stop and detach come before the old clip is let go: a playing source does not accept
        // another buffer, and once clip_ changes the old clip may expire and have its buffer
        // pruned.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        clip_ = std::move(clip);
        // A null or empty clip leaves the source without a buffer, and nothing is uploaded for it.
        if (clip_ && clip_->FrameCount() > 0) {
            alSourcei(source_, AL_BUFFER, static_cast<ALint>(device_->BufferFor(clip_)));
        }
    }
    void SetGain(float gain) override {
        if (source_) alSourcef(source_, AL_GAIN, std::max(0.0f, gain));
    }
    void SetPitch(float pitch) override {
        if (source_) alSourcef(source_, AL_PITCH, std::max(0.0f, pitch));
    }
    void SetLoop(bool loop) override {
        if (source_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    void SetPlacement(const VoicePlacement& placement) override {
        if (!source_) return;
        if (placement.spatialBlend <= 0.0f) {
            // Heard at the listener: no panning, no attenuation.
            alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
            return;
        }
        // A partial blend pulls the sound towards the listener by the remaining share.
        const float blend = std::min(placement.spatialBlend, 1.0f);
        // With the listener at x = 10, the object at x = 20 and a blend of 0.25, the sound is
        // placed at x = 12.5; at blend 1 it is at the object itself. The blend is done in game
        // space, and the result is mirrored afterwards.
        const Vec3 heard =
            device_->listenerPosition + (placement.position - device_->listenerPosition) * blend;
        const Vec3 at = ToAl(heard);
        // OpenAL wants non-negative distances with the far one beyond the near one.
        const float reference = std::max(0.0f, placement.minDistance);
        const float far = std::max(reference, placement.maxDistance);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source_, AL_POSITION, at.x, at.y, at.z);
        alSourcef(source_, AL_REFERENCE_DISTANCE, reference);
        // An infinite maximum is replaced by a huge finite one, so that infinity never reaches
        // OpenAL.
        alSourcef(source_, AL_MAX_DISTANCE, std::isfinite(far) ? far : 3.0e38f);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
    }
    void Play() override {
        if (!source_) return;
        if (!clip_ || clip_->FrameCount() == 0) {
            alSourceStop(source_);
            return;
        }
        alSourcePlay(source_);
    }
    void Stop() override {
        if (source_) alSourceStop(source_);
    }
    void Pause() override {
        if (source_ && State() == VoiceState::Playing) alSourcePause(source_);
    }
    void Resume() override {
        // The state check matters: alSourcePlay on a playing or stopped source would start it from
        // the beginning instead of going on.
        if (source_ && State() == VoiceState::Paused) alSourcePlay(source_);
    }
    VoiceState State() override {
        if (!source_) return VoiceState::Stopped;
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return VoiceState::Playing;
        if (state == AL_PAUSED) return VoiceState::Paused;
        // Also covers a source that has never played, which OpenAL reports as AL_INITIAL.
        return VoiceState::Stopped;
    }
    double Position() override {
        if (!source_) return 0.0;
        ALfloat seconds = 0.0f;
        alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

private:
    std::shared_ptr<OpenALAudioBackend::Device> device_;
    std::shared_ptr<const AudioClip> clip_;
    ALuint source_ = 0;
};

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string& why) {
    QuietSoundSystemMessages();
    // Held by the shared pointer from the start, so each early return below closes whatever was
    // opened by then through ~Device.
    auto device = std::make_shared<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        why = "no output device could be opened";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        why = "the output device gave no context";
        return nullptr;
    }
    if (const ALCchar* name = alcGetString(device->device, ALC_DEVICE_SPECIFIER)) device->name = name;
    // Extension queries and the distance model act on the current context, so both come after
    // alcMakeContextCurrent.
    device->floatSamples = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    // Gain falls as minimum distance over distance, with the distance clamped between the two
    // limits. With 1 and 500, a source 4 units away plays at 1/4, and from 500 on it stays at
    // 1/500.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(device)));
}

OpenALAudioBackend::OpenALAudioBackend(std::shared_ptr<Device> device) : device_(std::move(device)) {}
OpenALAudioBackend::~OpenALAudioBackend() = default;

std::unique_ptr<AudioVoice> OpenALAudioBackend::CreateVoice() {
    return std::make_unique<OpenALVoice>(device_);
}

void OpenALAudioBackend::SetListener(const Vec3& position, const Quat& rotation) {
    // Kept unmirrored, in game space, because SetPlacement blends it with object positions before
    // calling ToAl.
    device_->listenerPosition = position;
    const Vec3 at = ToAl(position);
    const Vec3 forward = ToAl(rotation * kForward);
    const Vec3 up = ToAl(rotation * kUp);
    // OpenAL takes the orientation as six floats, the forward vector first and then up.
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, at.x, at.y, at.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::Advance(double realSeconds) {
    // Walks the buffer map about once per second of real time instead of every frame, so the
    // buffer of a released clip can linger for about that long.
    sincePrune_ += realSeconds;
    if (sincePrune_ >= 1.0) {
        sincePrune_ = 0.0;
        device_->Prune();
    }
}

const std::string& OpenALAudioBackend::DeviceName() const {
    return device_->name;
}

int OpenALAudioBackend::BufferCount() const {
    return static_cast<int>(device_->buffers.size());
}

}  // namespace engine
