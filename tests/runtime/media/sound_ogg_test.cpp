// Ogg Vorbis decoding: the build renders one tune both as WAV and as Ogg Vorbis; the Ogg decodes
// to exactly the WAV's length and nearly its samples, and whatever is not a usable stream is
// refused naming the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art_test_support.h"
#include "rt/event.h"
#include "rt/sound.h"
#include "support/ExpectError.h"
#include "support/SilentTrack.h"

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
        {"a WAV", test_support::silentWav(), "not an Ogg Vorbis stream"},
        {"cut inside its headers", tuneOgg().substr(0, 60), "not an Ogg Vorbis stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        test_support::expectErrorNaming<std::runtime_error>([&] { rt::decodeOggVorbis(c.bytes, "Sound_X"); },
                                                            {"Sound_X", c.says});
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

// A pack's Ogg Vorbis is only checked when opened: its length is known at once (the headless
// back-end times it), and its samples come at the first play, the same as decoding it whole.
TEST(OpenOggVorbis, KnowsTheLengthAtOnceAndDecodesAtTheFirstPlay) {
    auto bytes = std::make_shared<const std::string>(tuneOgg());
    auto sound = rt::openOggVorbis(bytes, "tune", "art pack \"p\"");
    EXPECT_FALSE(sound->decoded());
    EXPECT_EQ(sound->channels, 1);
    EXPECT_DOUBLE_EQ(sound->durationMs(), 2500.0);
    rt::RecordingAudio audio;
    audio.play(sound, 1, 1);
    EXPECT_FALSE(sound->decoded());  // timing a sound does not need its samples
    EXPECT_EQ(sound->pcm(), rt::decodeOggVorbis(tuneOgg(), "tune")->pcm());
    EXPECT_TRUE(sound->decoded());
}

// Headers that are refused when the pack opens are refused by the deferred opening too; damage
// further in gives a shorter stated length, and the first play keeps to it.
TEST(OpenOggVorbis, DamageIsRefusedAtOpenOrKeepsToTheStatedLength) {
    EXPECT_THROW(rt::openOggVorbis(std::make_shared<const std::string>(tuneOgg().substr(0, 60)), "t", "p"),
                 std::runtime_error);
    const std::string good = tuneOgg();
    const std::string damages[] = {good.substr(0, good.size() / 2),
                                   good.substr(0, 4000) + good.substr(good.size() / 2)};
    for (const auto& bytes : damages) {
        auto sound = rt::openOggVorbis(std::make_shared<const std::string>(bytes), "t", "p");
        EXPECT_LT(sound->durationMs(), 2500.0);
        EXPECT_EQ(sound->pcm().size(), sound->frames() * std::size_t(sound->channels));
    }
}

// A decoding that fails at the first play is reported with its reason and plays silence of the
// length the back-ends were told, never a crash.
TEST(DeferredSound, AFailedDecodingIsReportedAndSilent) {
    std::vector<std::string> errors;
    rt::setErrorSink([&](const std::string& where, const std::string& message) {
        errors.push_back(where + ": " + message);
    });
    const struct {
        const char* title;
        rt::SoundData::Decoder decode;
        std::size_t reported;
    } cases[] = {
        {"throws",
         []() -> std::vector<std::int16_t> {
             throw std::runtime_error("art pack \"level.pack\": sound \"Music_X\": the stream is damaged");
         },
         1},
        {"comes out short", [] { return std::vector<std::int16_t>(10, 7); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        errors.clear();
        auto sound = rt::SoundData::deferred("Music_X", 1000, 2, 50, c.decode);
        EXPECT_DOUBLE_EQ(sound->durationMs(), 50.0);
        EXPECT_EQ(sound->pcm().size(), 100u);
        EXPECT_EQ(sound->pcm().back(), 0);
        EXPECT_DOUBLE_EQ(sound->durationMs(), 50.0);
        ASSERT_EQ(errors.size(), c.reported);
        if (c.reported) {
            EXPECT_NE(errors[0].find("Music_X"), std::string::npos) << errors[0];
        }
    }
    rt::setErrorSink(nullptr);
}

}  // namespace
