#include "engine/audio/internal/ogg_stream_shape.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine::audio_detail {
namespace {

// The decoder's own window when it looks for the last page from the end of a file.
constexpr std::streamoff kTailWindow = 65536;
constexpr long kReadChunk = 4096;

// The libogg and libvorbis states of one reading, cleared on every way out.
struct Reading {
    std::ifstream in;
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    bool streamStarted = false;

    explicit Reading(const std::string& file) : in(file, std::ios::binary) {
        ogg_sync_init(&sync);
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Reading() {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        if (streamStarted) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

enum class Next { Page, End, Unsure };

// The next whole page. A file whose pages do not follow one another byte for byte (bytes
// skipped between them) is one this reader is not sure of, unless `skipping` allows it.
Next NextPage(std::istream& in, ogg_sync_state& sync, ogg_page& page, bool skipping = false) {
    for (;;) {
        const int found = ogg_sync_pageout(&sync, &page);
        if (found > 0) return Next::Page;
        if (found < 0) {
            if (!skipping) return Next::Unsure;
            continue;
        }
        char* buffer = ogg_sync_buffer(&sync, kReadChunk);
        if (!buffer) return Next::Unsure;
        in.read(buffer, kReadChunk);
        const std::streamsize got = in.gcount();
        if (got <= 0) return Next::End;
        ogg_sync_wrote(&sync, static_cast<long>(got));
    }
}

// Bits [from, from + count) of a packet, the first one lowest, as Vorbis packs them.
unsigned BitsAt(const unsigned char* data, long from, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) {
        const long bit = from + i;
        value |= ((data[bit >> 3] >> (bit & 7)) & 1u) << i;
    }
    return value;
}

// The modes' block flags, read back from the end of the set-up header: its modes come last,
// 41 bits each (block flag, window type 0, transform type 0, mapping below 64), after their
// count less one in 6 bits, and a framing bit closes the packet. Walking back, every place
// where the 6 bits before the modes met so far give their number could be where the list
// starts (the true one among them): each such list is returned, first mode first.
std::vector<std::vector<bool>> ModeListsThatFit(const ogg_packet& setup) {
    std::vector<std::vector<bool>> lists;
    const auto* data = setup.packet;
    const long bytes = setup.bytes;
    if (bytes < 8 || data[bytes - 1] == 0) return lists;
    int top = 7;
    while (!((data[bytes - 1] >> top) & 1))
        --top;
    long at = (bytes - 1) * 8 + top;  // the framing bit; the last mode ends below it
    const long headerStart = 7 * 8;   // after the packet type and "vorbis"
    std::vector<bool> backwards;
    while (at - 41 - 6 >= headerStart && backwards.size() < 64) {
        const unsigned mapping = BitsAt(data, at - 8, 8);
        const unsigned transform = BitsAt(data, at - 24, 16);
        const unsigned window = BitsAt(data, at - 40, 16);
        if (mapping > 63 || transform != 0 || window != 0) break;
        backwards.push_back(BitsAt(data, at - 41, 1) != 0);
        at -= 41;
        if (BitsAt(data, at - 6, 6) + 1 == backwards.size())
            lists.emplace_back(backwards.rbegin(), backwards.rend());
    }
    return lists;
}

// The decoder's block size of an audio packet, or -1 where it would find none.
long BlockSize(const ogg_packet& packet, const std::vector<bool>& modes, const long sizes[2]) {
    int modeBits = 0;
    for (auto v = static_cast<unsigned>(modes.size() - 1); v; v >>= 1)
        ++modeBits;
    if (packet.bytes * 8 < 1 + modeBits) return -1;
    if (BitsAt(packet.packet, 0, 1) != 0) return -1;
    const unsigned mode = BitsAt(packet.packet, 1, modeBits);
    if (mode >= modes.size()) return -1;
    return sizes[modes[mode] ? 1 : 0];
}

// What the decoder finds the first audio page to begin at: the samples its blocks give (each
// pair of blocks overlaps by half) less the position the page says it ends at, or 0.
ogg_int64_t StartOffset(const std::vector<ogg_packet>& packets, ogg_int64_t granule,
                        const std::vector<bool>& modes, const long sizes[2]) {
    ogg_int64_t accumulated = 0;
    long lastBlock = -1;
    for (const ogg_packet& packet : packets) {
        const long block = BlockSize(packet, modes, sizes);
        if (block < 0) continue;
        if (lastBlock != -1) accumulated += (lastBlock + block) >> 2;
        lastBlock = block;
    }
    accumulated = granule - accumulated;
    return accumulated < 0 ? 0 : accumulated;
}

bool IsHeader(const ogg_packet& packet, unsigned char type) {
    return packet.bytes >= 7 && packet.packet[0] == type && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

// The granule position of the last page `in` holds from where it stands, when every page
// from there is of `serial`; `last` if it holds none.
std::optional<ogg_int64_t> LastGranule(std::istream& in, ogg_sync_state& sync, int serial,
                                       std::optional<ogg_int64_t> last) {
    ogg_page page;
    while (NextPage(in, sync, page, true) == Next::Page) {
        if (ogg_page_serialno(&page) != serial) return std::nullopt;
        last = ogg_page_granulepos(&page);
    }
    return last;
}

}  // namespace

std::optional<OggStreamShape> ReadOggStreamShape(const std::string& file) {
    Reading r(file);
    if (!r.in) return std::nullopt;
    ogg_page page;
    if (NextPage(r.in, r.sync, page) != Next::Page || !ogg_page_bos(&page)) return std::nullopt;
    const int serial = ogg_page_serialno(&page);
    ogg_stream_init(&r.stream, serial);
    r.streamStarted = true;

    // The three headers, the first alone on the first page, the stream's only beginning. A
    // packet points into the stream's buffer, which the next page may move: each is copied.
    ogg_packet packets[3];
    std::vector<unsigned char> bytes[3];
    int have = 0;
    for (bool first = true; have < 3; first = false) {
        if (!first) {
            if (NextPage(r.in, r.sync, page) != Next::Page) return std::nullopt;
            if (ogg_page_bos(&page) || ogg_page_serialno(&page) != serial) return std::nullopt;
        }
        if (ogg_stream_pagein(&r.stream, &page) != 0) return std::nullopt;
        for (int got; have < 3 && (got = ogg_stream_packetout(&r.stream, &packets[have])) != 0;) {
            if (got < 0) return std::nullopt;
            bytes[have].assign(packets[have].packet, packets[have].packet + packets[have].bytes);
            packets[have].packet = bytes[have].data();
            ++have;
        }
        if (first && have != 1) return std::nullopt;
    }
    ogg_packet extra;
    if (ogg_stream_packetpeek(&r.stream, &extra) != 0) return std::nullopt;  // audio beside the headers
    if (!vorbis_synthesis_idheader(&packets[0]) || !IsHeader(packets[1], 3) || !IsHeader(packets[2], 5))
        return std::nullopt;
    // The identification and comment headers are read by the decoder's own code, as a full
    // open reads them; only the set-up header is left.
    if (vorbis_synthesis_headerin(&r.info, &r.comment, &packets[0]) != 0 ||
        vorbis_synthesis_headerin(&r.info, &r.comment, &packets[1]) != 0)
        return std::nullopt;
    const std::vector<std::vector<bool>> modeLists = ModeListsThatFit(packets[2]);
    if (modeLists.empty()) return std::nullopt;
    const long sizes[2] = {vorbis_info_blocksize(&r.info, 0), vorbis_info_blocksize(&r.info, 1)};

    // The audio packets up to the first page that gives a position (their first bytes hold
    // the mode, all a block's size needs).
    std::vector<ogg_packet> audio;
    std::vector<std::vector<unsigned char>> heads;
    ogg_int64_t granule = -1;
    while (granule == -1) {
        if (NextPage(r.in, r.sync, page) != Next::Page) return std::nullopt;
        if (ogg_page_bos(&page) || ogg_page_serialno(&page) != serial) return std::nullopt;
        if (ogg_stream_pagein(&r.stream, &page) != 0) return std::nullopt;
        ogg_packet packet;
        for (int got; (got = ogg_stream_packetout(&r.stream, &packet)) != 0;) {
            if (got < 0) continue;  // a hole: the decoder skips it too
            heads.emplace_back(packet.packet, packet.packet + std::min<long>(packet.bytes, 1));
            audio.push_back(packet);
        }
        granule = ogg_page_granulepos(&page);
    }
    for (std::size_t i = 0; i < audio.size(); ++i) {
        audio[i].packet = heads[i].data();
        audio[i].bytes = static_cast<long>(heads[i].size());
    }
    // Every list that fits must give the same start, or the reader is not sure of it.
    const ogg_int64_t startOffset = StartOffset(audio, granule, modeLists.front(), sizes);
    for (const std::vector<bool>& modes : modeLists) {
        if (StartOffset(audio, granule, modes, sizes) != startOffset) return std::nullopt;
    }

    // The last page: read on to it in a short file, or looked for in the file's tail.
    std::error_code error;
    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(file, error));
    if (error) return std::nullopt;
    std::optional<ogg_int64_t> endGranule = granule;
    if (size > kTailWindow) {
        ogg_sync_reset(&r.sync);
        r.in.clear();
        r.in.seekg(size - kTailWindow);
        endGranule.reset();
    }
    endGranule = LastGranule(r.in, r.sync, serial, endGranule);
    if (!endGranule) return std::nullopt;
    const ogg_int64_t frames = (*endGranule < 0 ? 0 : *endGranule) - startOffset;
    return OggStreamShape{r.info.channels, static_cast<int>(r.info.rate), frames < 0 ? 0 : frames};
}

}  // namespace engine::audio_detail
