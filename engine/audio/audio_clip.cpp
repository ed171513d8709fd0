#include "engine/audio/audio_clip.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::atomic<std::uint64_t> g_nextClipId{1};

// A sound of the game lasts seconds; a header claiming more than ten minutes at 48 kHz in
// eight channels is refused before its samples are allocated.
constexpr std::int64_t kMaxFrames = 48000LL * 600;
constexpr int kMaxChannels = 8;

// Closes an opened decoder on every way out, a thrown allocation included.
struct VorbisCloser {
    OggVorbis_File* vorbis;
    ~VorbisCloser() { ov_clear(vorbis); }
};
struct SndfileCloser {
    void operator()(SNDFILE* sound) const { sf_close(sound); }
};

// An OGG stream opened and its header checked: its channels, rate and length in frames (0 or
// less when the stream does not say).
struct OggHeader {
    int channels = 0;
    int rate = 0;
    ogg_int64_t frames = 0;
};
OggHeader OpenOgg(const std::string& file, OggVorbis_File& vorbis) {
    if (ov_fopen(file.c_str(), &vorbis) != 0) {
        throw ContentError(file, "", "", "not a readable OGG Vorbis file");
    }
    OggHeader header;
    const vorbis_info* info = ov_info(&vorbis, -1);
    header.channels = info ? info->channels : 0;
    header.rate = info ? static_cast<int>(info->rate) : 0;
    if (header.channels <= 0 || header.rate <= 0 || header.channels > kMaxChannels) {
        ov_clear(&vorbis);
        throw ContentError(file, "", "",
                           "the OGG stream has no channels, no sample rate or more than 8 channels");
    }
    header.frames = ov_pcm_total(&vorbis, -1);
    if (header.frames > kMaxFrames) {
        ov_clear(&vorbis);
        throw ContentError(file, "", "", "the OGG stream is longer than ten minutes");
    }
    return header;
}

// Appends the stream's frames to `samples` until it ends or `limit` frames are there in all
// (a clip keeps no more than its stated length).
void DecodeOggSamples(OggVorbis_File& vorbis, const std::string& file, int channels, std::int64_t limit,
                      std::vector<float>& samples) {
    const auto stride = static_cast<std::size_t>(channels);
    int section = 0;
    for (auto have = static_cast<std::int64_t>(samples.size() / stride); have < limit;) {
        float** pcm = nullptr;
        const long read = ov_read_float(&vorbis, &pcm, 4096, &section);
        if (read == 0) return;
        if (read < 0) throw ContentError(file, "", "", "the OGG stream is damaged");
        const long frames = static_cast<long>(std::min<std::int64_t>(read, limit - have));
        for (long frame = 0; frame < frames; ++frame) {
            for (int channel = 0; channel < channels; ++channel)
                samples.push_back(pcm[channel][frame]);
        }
        have += frames;
    }
}

std::shared_ptr<AudioClip> DecodeWithSndfile(const std::string& file, std::string name) {
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndfileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
    if (!sound)
        throw ContentError(file, "", "", std::string("not a readable sound file: ") + sf_strerror(nullptr));
    if (info.channels <= 0 || info.samplerate <= 0 || info.channels > kMaxChannels) {
        throw ContentError(file, "", "",
                           "the sound file has no channels, no sample rate or more than 8 channels");
    }
    if (info.frames < 0 || info.frames > kMaxFrames)
        throw ContentError(file, "", "", "the sound file is longer than ten minutes");
    std::vector<float> samples(static_cast<std::size_t>(info.frames) *
                               static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(sound.get(), samples.data(), info.frames);
    samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), info.channels, info.samplerate);
}

// libsndfile reads Ogg streams too, but keeps a stream header it never frees when it refuses a
// damaged one; an Ogg stream goes to the Vorbis decoder whatever the file is called, so a
// misnamed clip plays and a broken one costs nothing.
bool StartsAsOgg(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && std::memcmp(magic, "OggS", sizeof magic) == 0;
}

// The file content names by "sounds/jump": the path as it is when it has an extension, else
// the first of its OGG and WAV files that is there.
std::string ClipFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    if (fs::path(path).has_extension()) {
        candidates.push_back(Engine::Current().ContentPath(path));
    } else {
        candidates.push_back(Engine::Current().ContentPath(path + ".ogg"));
        candidates.push_back(Engine::Current().ContentPath(path + ".wav"));
    }
    for (const std::string& file : candidates) {
        std::error_code error;
        if (fs::is_regular_file(file, error)) return file;
    }
    throw ContentError(candidates.front(), "", "", "no such sound file (looked for .ogg and .wav)");
}

std::string ClipName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

const bool kClipLoader = AssetLoaders::Register(typeid(AudioClip), [](const std::string& path) {
    return std::static_pointer_cast<Asset>(AudioClip::LoadFile(ClipFile(path), ClipName(path)));
});

// Only a clip whose file is not there fails at load.
const bool kClipWhenUsedLoader =
    AssetLoaders::RegisterWhenUsed(typeid(AudioClip), [](const std::string& path) {
        return std::static_pointer_cast<Asset>(AudioClip::ReadWhenUsed(ClipFile(path), ClipName(path)));
    });

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels > 0 ? channels : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      frameCount_(static_cast<std::int64_t>(samples_.size()) / channels_),
      length_(static_cast<float>(static_cast<double>(frameCount_) / sampleRate_)),
      id_(g_nextClipId++) {}

AudioClip::AudioClip(StillToDecode, std::string name, std::string file, int channels, int sampleRate,
                     std::int64_t frames)
    : name_(std::move(name)),
      oggToDecode_(std::move(file)),
      channels_(channels),
      sampleRate_(sampleRate),
      frameCount_(frames),
      length_(static_cast<float>(static_cast<double>(frameCount_) / sampleRate_)),
      id_(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::ReadWhenUsed(const std::string& file, std::string name) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>(), 1, 44100);
    clip->fileToRead_ = file;
    return clip;
}

// Takes over what LoadFile makes of the file, keeping the clip's own name and id.
void AudioClip::ReadNow() const {
    const std::string file = std::exchange(fileToRead_, std::string());
    try {
        const std::shared_ptr<AudioClip> read = LoadFile(file, name_);
        oggToDecode_ = std::move(read->oggToDecode_);
        samples_ = std::move(read->samples_);
        channels_ = read->channels_;
        sampleRate_ = read->sampleRate_;
        frameCount_ = read->frameCount_;
        length_ = read->length_;
    } catch (const ContentError& error) {
        log::Error("{}; the clip plays nothing", error.what());
    }
}

float AudioClip::Length() const {
    if (!fileToRead_.empty()) ReadNow();
    return length_;
}

int AudioClip::Channels() const {
    if (!fileToRead_.empty()) ReadNow();
    return channels_;
}

int AudioClip::SampleRate() const {
    if (!fileToRead_.empty()) ReadNow();
    return sampleRate_;
}

std::int64_t AudioClip::FrameCount() const {
    if (!fileToRead_.empty()) ReadNow();
    return frameCount_;
}

const std::vector<float>& AudioClip::Samples() const {
    if (!fileToRead_.empty()) ReadNow();
    if (!oggToDecode_.empty()) DecodeNow();
    return samples_;
}

// The file is opened again: the header was read at load. Whatever goes wrong now (the file
// changed or went, or its stream is damaged), the clip keeps its stated length and plays what
// decoded, so a source playing it behaves as before.
void AudioClip::DecodeNow() const {
    const std::string file = std::exchange(oggToDecode_, std::string());
    const auto total = static_cast<std::size_t>(frameCount_) * static_cast<std::size_t>(channels_);
    samples_.reserve(total);
    try {
        OggVorbis_File vorbis;
        const OggHeader header = OpenOgg(file, vorbis);
        const VorbisCloser closer{&vorbis};
        if (header.channels != channels_ || header.rate != sampleRate_)
            throw ContentError(file, "", "", "the OGG stream changed since it was loaded");
        DecodeOggSamples(vorbis, file, channels_, frameCount_, samples_);
    } catch (const ContentError& error) {
        log::Error("{}", error.what());
    }
    samples_.resize(total, 0.0f);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string name) {
    std::string extension = std::filesystem::path(file).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".ogg" || extension == ".oga" || StartsAsOgg(file)) {
        OggVorbis_File vorbis;
        const OggHeader header = OpenOgg(file, vorbis);
        const VorbisCloser closer{&vorbis};
        if (header.frames > 0) {
            return std::shared_ptr<AudioClip>(new AudioClip(StillToDecode{}, std::move(name), file,
                                                            header.channels, header.rate, header.frames));
        }
        // A stream that does not say how long it is is decoded now.
        std::vector<float> samples;
        DecodeOggSamples(vorbis, file, header.channels, kMaxFrames + 1, samples);
        if (static_cast<std::int64_t>(samples.size()) / header.channels > kMaxFrames)
            throw ContentError(file, "", "", "the OGG stream is longer than ten minutes");
        return std::make_shared<AudioClip>(std::move(name), std::move(samples), header.channels, header.rate);
    }
    return DecodeWithSndfile(file, std::move(name));
}

}  // namespace engine
