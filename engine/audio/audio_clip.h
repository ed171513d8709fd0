// engine::AudioClip: a decoded sound, shared by every source that plays it. Content names a
// clip by its path under the content folder ("sounds/jump"); the loader reads
// "sounds/jump.ogg" or "sounds/jump.wav". An OGG clip's header is read when it is loaded and
// its samples are decoded when first asked for: the game loads every sound at start-up, and
// decoding them there was most of its start-up (a back end without a device never asks).
// A clip that content names in a field read when used (the scene's sound library) is only
// found at load; its file is read when the clip is first played or measured, so opening
// its decoder (its set-up header) is no part of the start-up either.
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

    // Reads an OGG Vorbis file (by its name or its first bytes) or a WAV file; throws
    // ContentError naming the file when it is not a sound, or its header is out of range.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, std::string name);
    // The clip of `file`, read as LoadFile reads it when it is first asked for anything but
    // its name. What LoadFile would refuse then logs an error naming the file, and the clip
    // lasts 0 seconds (it plays nothing).
    static std::shared_ptr<AudioClip> ReadWhenUsed(const std::string& file, std::string name);

    // The file's stem ("jump"), or the name it was made with.
    const std::string& Name() const { return name_; }
    // Seconds at pitch 1.
    float Length() const;
    int Channels() const;
    int SampleRate() const;
    std::int64_t FrameCount() const;
    // FrameCount() frames. A stream found damaged while it is decoded logs an error naming
    // the file and keeps what came before the damage, silent after it.
    const std::vector<float>& Samples() const;
    // Distinct for every clip made in this run, so back ends can key their buffers on it.
    std::uint64_t Id() const { return id_; }

private:
    struct StillToDecode {};
    AudioClip(StillToDecode, std::string name, std::string file, int channels, int sampleRate,
              std::int64_t frames);
    void ReadNow() const;
    void DecodeNow() const;

    std::string name_;
    mutable std::string fileToRead_;   // the file not read yet at all
    mutable std::string oggToDecode_;  // the file whose samples are not decoded yet
    mutable std::vector<float> samples_;
    mutable int channels_ = 1;
    mutable int sampleRate_ = 44100;
    mutable std::int64_t frameCount_ = 0;
    mutable float length_ = 0.0f;
    std::uint64_t id_;
};

}  // namespace engine
