// Ogg Vorbis decoding: the build renders one tune both as WAV and as Ogg Vorbis; the Ogg decodes
// to exactly the WAV's length and nearly its samples, and whatever is not a usable stream is
// refused naming the sound.
#include <gtest/gtest.h>

#include <cmath>

#include "art_test_support.h"
#include "rt/sound.h"

namespace {

const std::string& tuneOgg() {
    static const std::string bytes = arttest::readBytes(arttest::testPack("tune.ogg"));
    return bytes;
}

TEST(DecodeOggVorbis, GivesTheWavsLengthAndNearlyItsSamples) {
    auto wav = rt::decodeWav(arttest::readBytes(arttest::testPack("tune.wav")), "tune");
    auto ogg = rt::decodeOggVorbis(tuneOgg(), "tune");
    EXPECT_EQ(ogg->name, "tune");
    EXPECT_EQ(ogg->sampleRate, wav->sampleRate);
    EXPECT_EQ(ogg->channels, 1);
    ASSERT_EQ(ogg->samples.size(), wav->samples.size());  // to the sample: loops keep their seam
    EXPECT_DOUBLE_EQ(ogg->durationMs(), 2500.0);

    // The coding noise stays far below the music, and the music starts where the WAV's does.
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < wav->samples.size(); ++i) {
        const double w = wav->samples[i], o = ogg->samples[i];
        signal += w * w;
        noise += (o - w) * (o - w);
    }
    EXPECT_GT(10 * std::log10(signal / noise), 20.0) << "signal to noise in dB";
    // What makes it worth it: a small share of the WAV's bytes.
    EXPECT_LT(tuneOgg().size() * 5, wav->samples.size() * 2);
}

TEST(DecodeOggVorbis, RefusesWhatItCannotPlayNamingTheProblem) {
    const struct {
        const char* title;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not an Ogg Vorbis stream"},
        {"a WAV", arttest::silentWav(), "not an Ogg Vorbis stream"},
        {"cut inside its headers", tuneOgg().substr(0, 60), "not an Ogg Vorbis stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        try {
            rt::decodeOggVorbis(c.bytes, "Sound_X");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Sound_X"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Damage after the headers looks like a shorter tune (the packs' checksums catch it first): what
// survives is decoded, and nothing is read past the bytes.
TEST(DecodeOggVorbis, DamagedPagesLeaveAShorterSound) {
    std::string damaged = tuneOgg();
    for (std::size_t i = damaged.size() / 3; i < damaged.size() * 2 / 3; i += 97)
        damaged[i] = char(~damaged[i]);
    auto sound = rt::decodeOggVorbis(damaged, "tune");
    EXPECT_LT(sound->durationMs(), 2500.0);
}

}  // namespace
