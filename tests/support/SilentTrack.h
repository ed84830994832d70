// The background tracks of the test modules' packs: short silence, so a test's music plays
// without sounding and without taking time to decode.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

// A tenth of a second of silence as a WAV file (16-bit mono, 8 kHz).
inline std::string silentWav() {
    const std::uint32_t samples = 800, dataBytes = samples * 2;
    std::string out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(8000);
    put32(8000 * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(dataBytes);
    out.append(dataBytes, '\0');
    return out;
}

}  // namespace test_support
