/*
 * Writes and measures sound files through libsndfile. WriteTone computes the whole sine in memory
 * and hands it over in one call; PeakOf loads a whole file and scans it. Both throw a
 * runtime_error with the library's message when the file cannot be opened.
 */
#include "audio_test_files.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace audio_test {

void WriteTone(const std::filesystem::path& file, const std::string& format, double seconds, double amplitude,
               double frequency) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    // Any name but "ogg" gives a WAV file of floats, which keeps the amplitude free of integer
    // rounding.
    info.format = format == "ogg" ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_WRITE, &info);
    // There is no handle after a failed open, so the null argument asks for the library's last
    // global error.
    if (!sound) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    const auto frames = static_cast<std::size_t>(std::lround(seconds * info.samplerate));
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency *
                                                             static_cast<double>(i) / info.samplerate));
    }
    sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(sound);
}

double PeakOf(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sound) throw std::runtime_error("cannot read " + file.string() + ": " + sf_strerror(nullptr));
    // A frame holds one sample per channel, so the buffer needs frames times channels.
    std::vector<float> samples(static_cast<std::size_t>(info.frames) *
                               static_cast<std::size_t>(info.channels));
    sf_readf_float(sound, samples.data(), info.frames);
    sf_close(sound);
    double peak = 0.0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

}  // namespace audio_test
