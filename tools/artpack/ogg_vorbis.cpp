#include "ogg_vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace artpack {

namespace {

// Any fixed number will do; a changing one would make every build's pack differ.
constexpr int kStreamSerial = 0x50726D76;
// Samples handed to the encoder at a time.
constexpr std::size_t kBlock = 4096;

void append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
}

// The encoder's state, released whichever way the encoding ends.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Moves what the analysis has finished into pages.
    void drain(std::string& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append(out, page);
            }
        }
    }
};

}  // namespace

std::string oggVorbisFile(const Pcm& pcm, float quality) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, pcm.sampleRate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(pcm.sampleRate) + " Hz");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, kStreamSerial);
    e.analysing = true;

    std::string out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &identification);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // The audio starts on a page of its own, as players expect.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);

    for (std::size_t at = 0; at < pcm.samples.size(); at += kBlock) {
        const std::size_t count = std::min(kBlock, pcm.samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(count));
        for (std::size_t i = 0; i < count; ++i) buffer[0][i] = float(pcm.samples[at + i]) / 32768.0f;
        vorbis_analysis_wrote(&e.dsp, int(count));
        e.drain(out);
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // the end: the last page carries the exact length
    e.drain(out);
    while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);
    return out;
}

}  // namespace artpack
