#pragma once
// Files an attacker would craft: zips and PNGs that inflate to hundreds of megabytes from a few
// hundred kilobytes, built without ever holding the inflated bytes, and a way to measure what
// reading them costs at its peak.
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace crafted {

constexpr std::uint64_t MiB = 1 << 20;

// Deflated zeros: one compressed block of `chunk` zeros, byte-aligned and not final, can be
// repeated (its back-references only ever reach zeros), then closed by a final empty block.
struct DeflatedZeros {
    std::string block, tail;
    std::uint64_t chunk;

    explicit DeflatedZeros(std::uint64_t chunkBytes) : chunk(chunkBytes) {
        z_stream z{};
        if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
        std::vector<unsigned char> in(chunk, 0), out(chunk / 100 + 4096);
        z.next_in = in.data();
        z.avail_in = unsigned(in.size());
        z.next_out = out.data();
        z.avail_out = unsigned(out.size());
        deflate(&z, Z_FULL_FLUSH);
        block.assign(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        z.next_out = out.data();
        z.avail_out = unsigned(out.size());
        deflate(&z, Z_FINISH);
        tail.assign(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        deflateEnd(&z);
    }
    // Raw deflate data for `count` chunks of zeros.
    std::string stream(std::uint64_t count) const {
        std::string s;
        s.reserve(block.size() * count + tail.size());
        for (std::uint64_t i = 0; i < count; ++i) s += block;
        return s + tail;
    }
    std::uint32_t crc(std::uint64_t count) const {
        const std::vector<unsigned char> zeros(chunk, 0);
        const uLong one = crc32(0, zeros.data(), uInt(chunk));
        uLong total = crc32(0, nullptr, 0);
        for (std::uint64_t i = 0; i < count; ++i) total = crc32_combine(total, one, z_off_t(chunk));
        return std::uint32_t(total);
    }
    std::uint32_t adler(std::uint64_t count) const {
        const std::vector<unsigned char> zeros(chunk, 0);
        const uLong one = adler32(1, zeros.data(), uInt(chunk));
        uLong total = adler32(0, nullptr, 0);
        for (std::uint64_t i = 0; i < count; ++i) total = adler32_combine(total, one, z_off_t(chunk));
        return std::uint32_t(total);
    }
};

inline void le16(std::string& s, unsigned v) {
    s += char(v & 0xff);
    s += char((v >> 8) & 0xff);
}
inline void le32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}
inline void be32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
}

// One entry of a hand-made zip: deflated zeros, with the size it declares (in both headers).
struct ZeroEntry {
    std::string name;
    std::uint64_t megabytes;                // of zeros actually inflated
    std::optional<std::uint32_t> declared;  // the uncompressed size claimed; the true one if unset
};

inline std::string zipOfZeros(const std::vector<ZeroEntry>& entries) {
    const DeflatedZeros zeros(MiB);
    std::string out, central;
    for (const auto& e : entries) {
        const std::string data = zeros.stream(e.megabytes);
        const std::uint32_t crc = zeros.crc(e.megabytes);
        const std::uint32_t size = e.declared.value_or(std::uint32_t(e.megabytes * MiB));
        const std::uint32_t offset = std::uint32_t(out.size());
        auto common = [&](std::string& s) {
            le16(s, 20);    // version needed
            le16(s, 0);     // flags
            le16(s, 8);     // deflate
            le16(s, 0);     // time
            le16(s, 0x21);  // date: 1980-01-01
            le32(s, crc);
            le32(s, std::uint32_t(data.size()));
            le32(s, size);
            le16(s, unsigned(e.name.size()));
            le16(s, 0);  // extra
        };
        le32(out, 0x04034b50);
        common(out);
        out += e.name;
        out += data;
        le32(central, 0x02014b50);
        le16(central, 20);  // made by
        common(central);
        le16(central, 0);  // comment
        le16(central, 0);  // disk
        le16(central, 0);  // internal attributes
        le32(central, 0);  // external attributes
        le32(central, offset);
        central += e.name;
    }
    const std::uint32_t centralAt = std::uint32_t(out.size());
    out += central;
    le32(out, 0x06054b50);
    le16(out, 0);
    le16(out, 0);
    le16(out, unsigned(entries.size()));
    le16(out, unsigned(entries.size()));
    le32(out, std::uint32_t(central.size()));
    le32(out, centralAt);
    le16(out, 0);
    return out;
}

// A valid, all-transparent RGBA PNG of w × h whose pixels would take w * h * 4 bytes.
inline std::string pngOfZeros(std::uint32_t w, std::uint32_t h) {
    auto chunk = [](std::string& png, const char* type, const std::string& body) {
        be32(png, std::uint32_t(body.size()));
        const std::string typed = type + body;
        png += typed;
        be32(png, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    be32(header, w);
    be32(header, h);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    // Each row is a filter byte (0, none) and its pixels: zeros from end to end.
    const std::uint64_t row = std::uint64_t(w) * 4 + 1;
    std::uint64_t rowsPerChunk = 1;
    while (rowsPerChunk * 2 * row <= MiB && h % (rowsPerChunk * 2) == 0) rowsPerChunk *= 2;
    const DeflatedZeros zeros(row * rowsPerChunk);
    const std::uint64_t count = h / rowsPerChunk;
    std::string data = "\x78\x01" + zeros.stream(count);
    be32(data, zeros.adler(count));
    chunk(png, "IDAT", data);
    chunk(png, "IEND", "");
    return png;
}

// The Ogg stream with its last page claiming that the stream ends at `frames` (libvorbisfile takes
// a stream's length from there), its checksum made right again.
inline std::string oggStating(std::string ogg, std::uint64_t frames) {
    const std::size_t page = ogg.rfind("OggS");
    if (page == std::string::npos || ogg.size() < page + 27) throw std::runtime_error("not an Ogg stream");
    for (int i = 0; i < 8; ++i) ogg[page + 6 + i] = char((frames >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) ogg[page + 22 + i] = 0;
    std::uint32_t crc = 0;  // Ogg's own: polynomial 0x04c11db7, not reflected
    for (std::size_t i = page; i < ogg.size(); ++i) {
        crc ^= std::uint32_t(static_cast<unsigned char>(ogg[i])) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? crc << 1 ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) ogg[page + 22 + i] = char((crc >> (8 * i)) & 0xff);
    return ogg;
}

// The growth of this process's resident memory at its peak while f runs, in bytes; nullopt when
// the kernel does not let the peak be reset.
inline std::optional<std::uint64_t> peakGrowth(const std::function<void()>& f) {
    std::FILE* reset = std::fopen("/proc/self/clear_refs", "w");
    if (reset == nullptr) return std::nullopt;
    const bool ok = std::fputs("5", reset) >= 0;  // resets the peak to what is resident now
    if (std::fclose(reset) != 0 || !ok) return std::nullopt;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    f();
    getrusage(RUSAGE_SELF, &after);
    const long grown = after.ru_maxrss - before.ru_maxrss;  // kilobytes
    return grown > 0 ? std::uint64_t(grown) * 1024 : 0;
}

}  // namespace crafted
