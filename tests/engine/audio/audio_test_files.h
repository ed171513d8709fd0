// Sound files for the audio tests, written into a temporary content folder (TempContent).
#pragma once

#include <filesystem>
#include <string>

namespace audio_test {

// A sine tone of `seconds` at `amplitude`, mono, 22050 Hz. `format` is "wav" or "ogg".
void WriteTone(const std::filesystem::path& file, const std::string& format, double seconds,
               double amplitude = 0.5, double frequency = 440.0);

// The largest absolute sample value of a sound file.
double PeakOf(const std::filesystem::path& file);

}  // namespace audio_test
