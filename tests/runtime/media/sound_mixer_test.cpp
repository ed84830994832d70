// The window's mixer, without a device: what it writes into the device's buffer for voices at
// their volumes, their repeats and stops, and the looped music.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "art_test_support.h"
#include "rt/sound.h"
#include "rt/sound_mixer.h"

using rt::SoundMixer;

namespace {

using Samples = std::vector<std::int16_t>;

SoundMixer::Pcm pcmOf(Samples s) {
    return std::make_shared<const Samples>(std::move(s));
}

Samples mixed(rt::SoundMixer& mixer, std::size_t frames, int channels = 2) {
    Samples out(frames * std::size_t(channels), 1234);
    mixer.mix(out.data(), frames);
    return out;
}

// Music from a list of samples, which starts over when rewound.
class ListedMusic : public rt::PcmSource {
  public:
    ListedMusic(int channels, Samples samples) : channels_(channels), samples_(std::move(samples)) {}
    int channels() const override { return channels_; }
    std::size_t read(std::int16_t* into, std::size_t samples) override {
        const std::size_t n = std::min(samples, samples_.size() - at_);
        std::copy_n(samples_.begin() + std::ptrdiff_t(at_), n, into);
        at_ += n;
        return n;
    }
    bool rewind() override {
        at_ = 0;
        ++rewinds;
        return true;
    }
    int rewinds = 0;

  private:
    int channels_;
    Samples samples_;
    std::size_t at_ = 0;
};

}  // namespace

TEST(SoundMixer, SumsVoicesAtTheirVolumesAndClipsTheSum) {
    SoundMixer mixer(2, 4);
    EXPECT_EQ(mixed(mixer, 2), Samples(4, 0));  // silence, whatever the buffer held
    const int loud = mixer.start(pcmOf({1000, -1000, 30000, -30000}), 0, SoundMixer::FULL_VOLUME);
    const int half = mixer.start(pcmOf({400, 400, 30000, -30000}), 0, SoundMixer::FULL_VOLUME / 2);
    ASSERT_GE(loud, 0);
    ASSERT_GE(half, 0);
    EXPECT_NE(loud, half);
    EXPECT_EQ(mixed(mixer, 2), (Samples{1200, -800, 32767, -32768}));
    mixer.setVolume(loud, 0);
    EXPECT_EQ(mixed(mixer, 2), (Samples{200, 200, 15000, -15000}));
    mixer.setVolume(half, 1000);  // no louder than full
    EXPECT_EQ(mixed(mixer, 2), (Samples{400, 400, 30000, -30000}));
}

TEST(SoundMixer, PlaysAVoiceItsNumberOfTimesOrUntilStopped) {
    struct Case {
        const char* what;
        int plays;
        Samples firstEight;  // two buffers of two frames each
        bool playingAfter;
    };
    const Case cases[] = {
        {"once", 1, {1, 2, 3, 4, 0, 0, 0, 0}, false},
        {"three times, across the buffers", 3, {1, 2, 3, 4, 1, 2, 3, 4}, true},
        {"until stopped", 0, {1, 2, 3, 4, 1, 2, 3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundMixer mixer(2, 2);
        const int voice = mixer.start(pcmOf({1, 2, 3, 4}), c.plays, SoundMixer::FULL_VOLUME);
        Samples got = mixed(mixer, 2);
        const Samples second = mixed(mixer, 2);
        got.insert(got.end(), second.begin(), second.end());
        EXPECT_EQ(got, c.firstEight);
        EXPECT_EQ(mixer.playing(voice), c.playingAfter);
    }
    // A sound longer than the buffer goes on where the last buffer stopped; a stop silences it.
    SoundMixer mixer(2, 1);
    const int voice = mixer.start(pcmOf({1, 2, 3, 4, 5, 6}), 0, SoundMixer::FULL_VOLUME);
    EXPECT_EQ(mixed(mixer, 2), (Samples{1, 2, 3, 4}));
    EXPECT_EQ(mixed(mixer, 2), (Samples{5, 6, 1, 2}));
    mixer.stop(voice);
    EXPECT_FALSE(mixer.playing(voice));
    EXPECT_EQ(mixed(mixer, 2), Samples(4, 0));
}

TEST(SoundMixer, FinishedVoicesAreReusedAndABusyMixerRefuses) {
    SoundMixer mixer(1, 2);
    const int first = mixer.start(pcmOf({1}), 1, SoundMixer::FULL_VOLUME);
    const int second = mixer.start(pcmOf({1, 1, 1, 1}), 1, SoundMixer::FULL_VOLUME);
    EXPECT_EQ(mixer.start(pcmOf({1}), 1, SoundMixer::FULL_VOLUME), -1);
    EXPECT_EQ(mixer.start(nullptr, 1, SoundMixer::FULL_VOLUME), -1);
    mixed(mixer, 2, 1);  // the first one ends
    EXPECT_EQ(mixer.start(pcmOf({7}), 1, SoundMixer::FULL_VOLUME), first);
    mixer.stopAll();
    EXPECT_FALSE(mixer.playing(first) || mixer.playing(second));
    EXPECT_EQ(mixed(mixer, 2, 1), Samples(2, 0));
}

TEST(SoundMixer, MusicLoopsAtItsEndAndMonoMusicFillsBothChannels) {
    SoundMixer mixer(2, 2);
    auto owned = std::make_unique<ListedMusic>(1, Samples{10, 20, 30});
    ListedMusic* music = owned.get();
    EXPECT_EQ(mixer.startMusic(std::move(owned), SoundMixer::FULL_VOLUME), nullptr);
    EXPECT_TRUE(mixer.musicPlaying());
    mixer.start(pcmOf({1, 1}), 0, SoundMixer::FULL_VOLUME);
    EXPECT_EQ(mixed(mixer, 4), (Samples{11, 11, 21, 21, 31, 31, 11, 11}));
    EXPECT_EQ(music->rewinds, 1);
    mixer.setMusicVolume(SoundMixer::FULL_VOLUME / 2);
    EXPECT_EQ(mixed(mixer, 2), (Samples{11, 11, 16, 16}));
    // A new music hands the old one back, to be freed off the device's thread.
    auto replaced =
        mixer.startMusic(std::make_unique<ListedMusic>(2, Samples{5, -5}), SoundMixer::FULL_VOLUME);
    EXPECT_EQ(replaced.get(), music);
    EXPECT_EQ(mixed(mixer, 2), (Samples{6, -4, 6, -4}));
    EXPECT_NE(mixer.stopMusic(), nullptr);
    EXPECT_FALSE(mixer.musicPlaying());
    EXPECT_EQ(mixed(mixer, 1), (Samples{1, 1}));
}

// Music that breaks off, or that gives nothing even from its start, leaves the rest of the buffer
// silent and the mixer going (never spinning on a stream that cannot start over).
TEST(SoundMixer, MusicThatBreaksOffStaysSilent) {
    // Gives its samples once; rewinding fails, or succeeds and gives nothing more.
    class BrokenMusic : public rt::PcmSource {
      public:
        BrokenMusic(Samples samples, bool rewinds) : samples_(std::move(samples)), rewinds_(rewinds) {}
        int channels() const override { return 2; }
        std::size_t read(std::int16_t* into, std::size_t samples) override {
            const std::size_t n = std::min(samples, samples_.size());
            std::copy_n(samples_.begin(), n, into);
            samples_.clear();
            return n;
        }
        bool rewind() override { return rewinds_; }

      private:
        Samples samples_;
        bool rewinds_;
    };
    struct Case {
        const char* what;
        Samples samples;
        bool rewinds;
        Samples firstBuffer;
    };
    const Case cases[] = {
        {"cannot start over", {5, 6}, false, {6, 7, 1, 1}},
        {"starts over into nothing", {5, 6}, true, {6, 7, 1, 1}},
        {"empty from the start", {}, true, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundMixer mixer(2, 1);
        mixer.start(pcmOf({1, 1}), 0, SoundMixer::FULL_VOLUME);
        mixer.startMusic(std::make_unique<BrokenMusic>(c.samples, c.rewinds), SoundMixer::FULL_VOLUME);
        EXPECT_EQ(mixed(mixer, 2), c.firstBuffer);
        EXPECT_EQ(mixed(mixer, 2), (Samples{1, 1, 1, 1}));
    }
}

// The device's thread allocates nothing once room is made for its buffer: voices and music are
// mixed in place. (Under the sanitizers the allocator's figures stay zero.)
TEST(SoundMixer, MixesWithoutAllocatingOnceRoomIsMade) {
    constexpr std::size_t frames = 4096;  // buffers beyond the allocator's small caches
    for (int music : {1, 2}) {
        SCOPED_TRACE(music == 1 ? "mono music" : "stereo music");
        SoundMixer mixer(2, 2);
        mixer.reserve(frames);
        mixer.start(pcmOf({1, 2, 3}), 0, SoundMixer::FULL_VOLUME);
        mixer.startMusic(std::make_unique<ListedMusic>(music, Samples(100, 3)), SoundMixer::FULL_VOLUME);
        Samples out(frames * 2);
        const std::size_t before = mallinfo2().uordblks;
        mixer.mix(out.data(), frames);
        EXPECT_EQ(mallinfo2().uordblks, before);
        EXPECT_EQ(out[0], 1 + 3);
    }
}

TEST(SoundMixer, AnOggVorbisTrackStreamsAsItsDecodedSamples) {
    auto bytes = std::make_shared<const std::string>(arttest::readBytes(arttest::testPack("tune.ogg")));
    const auto whole = rt::decodeOggVorbis(*bytes, "tune");
    int rate = 0;
    auto stream = rt::streamOggVorbis(bytes, &rate);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(rate, whole->sampleRate);
    EXPECT_EQ(stream->channels(), whole->channels);
    Samples read(whole->pcm().size());
    std::size_t got = 0;
    while (got < read.size()) {
        const std::size_t n = stream->read(read.data() + got, std::min<std::size_t>(999, read.size() - got));
        if (n == 0) break;
        got += n;
    }
    EXPECT_EQ(read, whole->pcm());
    EXPECT_EQ(stream->read(read.data(), 10), 0u);
    ASSERT_TRUE(stream->rewind());
    EXPECT_GT(stream->read(read.data(), 10), 0u);
    EXPECT_EQ(rt::streamOggVorbis(std::make_shared<const std::string>("not ogg"), &rate), nullptr);
}
