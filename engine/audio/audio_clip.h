// engine::AudioClip: a decoded sound, shared by every source that plays it. Content names a
// clip by its path under the content folder ("sounds/jump"); the loader reads
// "sounds/jump.ogg" or "sounds/jump.wav".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    // `samples` are interleaved frames of `channels` values in [-1, 1].
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    // Decodes an OGG Vorbis file (by its name or its first bytes) or a WAV file; throws
    // ContentError naming the file.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, std::string name);

    // The file's stem ("jump"), or the name it was made with.
    const std::string& Name() const { return name_; }
    // Seconds at pitch 1.
    float Length() const { return length_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::int64_t FrameCount() const { return frameCount_; }
    const std::vector<float>& Samples() const { return samples_; }
    // Distinct for every clip made in this run, so back ends can key their buffers on it.
    std::uint64_t Id() const { return id_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    std::int64_t frameCount_;
    float length_;
    std::uint64_t id_;
};

}  // namespace engine
