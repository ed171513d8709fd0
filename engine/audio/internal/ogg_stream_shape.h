// engine::audio_detail::ReadOggStreamShape: an OGG Vorbis file's channels, rate and length in
// frames, read from its pages without setting the decoder up. The decoder's set-up header (its
// codebooks) is what makes opening a stream dear: the game loads every clip at start-up and
// decodes each one only when it is first played, so loading reads just what is here.
//
// The length is the one the full decoder reports (the last page's position less the samples
// a stream trimmed at its start begins with), for the files this reader is sure of: a single
// Vorbis stream whose pages begin at the file's first byte, headers as the encoder lays them
// out, and a mode list that reads one way only. For any other file it answers nothing and the
// caller opens the stream in full, as before. The set-up header is not checked: damage in it
// shows when the clip is decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine::audio_detail {

struct OggStreamShape {
    int channels = 0;
    int rate = 0;
    std::int64_t frames = 0;
};

std::optional<OggStreamShape> ReadOggStreamShape(const std::string& file);

}  // namespace engine::audio_detail
