// WAV decoding, the recording back-end on the loop's clock, and the named sound service.
#include <gtest/gtest.h>

#include "media_test_support.h"
#include "rt/loop.h"
#include "rt/sound.h"
#include "support/ExpectError.h"

using namespace mediatest;

// Checks sound from bytes to playback: WAV files built in memory are decoded or refused, a
// recording back-end times the results, and a library plays them by name. No real time passes,
// since channels end only as the test advances a manual loop clock. The current audio back-end and
// the sound library are process-wide, so tests that use them put back the default or clear the
// entries for whatever runs next.
TEST(DecodeWav, ReadsPcmOfEachSupportedShape) {
    // 16-bit stereo: samples are kept as they are, interleaved.
    std::string stereo = {char(0x01), char(0x00), char(0xFF), char(0x7F),
                          char(0x00), char(0x80), char(0xFE), char(0xFF)};
    auto s = rt::decodeWav(wav(1, 2, 22050, 16, stereo), "st");
    EXPECT_EQ(s->name, "st");
    EXPECT_EQ(s->channels, 2);
    EXPECT_EQ(s->sampleRate, 22050);
    // Each pair of bytes is little-endian and signed: FF 7F is 0x7FFF, or 32767, and FE FF is
    // 0xFFFE, or -2.
    EXPECT_EQ(s->samples, (std::vector<std::int16_t>{1, 32767, -32768, -2}));

    // 8-bit mono is unsigned around 128.
    auto m = rt::decodeWav(wav(1, 1, 8000, 8, {char(128), char(255), char(0)}), "m");
    EXPECT_EQ(m->channels, 1);
    // Each byte becomes (value - 128) * 256, so 255 gives 32512 rather than 32767, while 0 reaches
    // the full -32768.
    EXPECT_EQ(m->samples, (std::vector<std::int16_t>{0, 127 << 8, -32768}));

    // A second of mono at 8 kHz lasts a second.
    EXPECT_DOUBLE_EQ(rt::decodeWav(wav(1, 1, 8000, 16, pcm16(8000, 1)), "s")->durationMs(), 1000.0);

    // Other chunks before the data (odd-sized ones padded) are skipped; a partial last frame is dropped.
    std::string withList = wav(1, 1, 8000, 16, pcm16(3, 1) + "x");
    // The zeros are appended as single characters because a string literal would end at the first
    // one. The size field says 3, and the pad byte after "abc" is not counted in it.
    std::string list = std::string("LIST") + char(3) + '\0' + '\0' + '\0' + "abc" + '\0';
    // Offset 36 is where the data chunk begins: 12 bytes of RIFF header plus 24 of format chunk.
    withList.insert(36, list);
    // The data holds 7 bytes at 2 bytes a frame, hence three whole frames.
    EXPECT_EQ(rt::decodeWav(withList, "l")->samples.size(), 3u);
}

TEST(DecodeWav, RefusesWhatItCannotPlayNamingTheProblem) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string cut = wav(1, 1, 8000, 16, pcm16(100, 1));
    // The header still announces 200 bytes of samples, but only 190 are left.
    cut.resize(cut.size() - 10);
    std::string noData = wav(1, 1, 8000, 16, "");
    // Only the chunk's id is overwritten and its size stays valid, so a reader can step over it
    // and reach the end without finding data. The format chunk's id at offset 12 gets the same
    // treatment below.
    noData.replace(36, 4, "junk");
    std::string noFormat = wav(1, 1, 8000, 16, pcm16(4, 1));
    noFormat.replace(12, 4, "junk");
    // The trailing 3 in the block size case contradicts the format, where 2 channels of 2 bytes
    // make 4.
    const std::vector<Case> cases = {
        {"empty", "", "not a RIFF WAVE"},
        {"other RIFF", std::string("RIFF\4\0\0\0AVI "), "not a RIFF WAVE"},
        {"float samples", wav(3, 1, 8000, 32, pcm16(2, 1)), "not plain PCM"},
        {"24-bit", wav(1, 1, 8000, 24, std::string(6, '\0')), "24-bit"},
        {"six channels", wav(1, 6, 8000, 16, pcm16(2, 6)), "6 channels"},
        {"rate 0", wav(1, 1, 0, 16, pcm16(2, 1)), "sample rate"},
        {"bad block size", wav(1, 2, 8000, 16, pcm16(2, 2), 3), "block size"},
        {"cut short", cut, "cut short"},
        {"no data chunk", noData, "no data chunk"},
        {"no format chunk", noFormat, "no format chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::expectErrorNaming<std::runtime_error>([&] { rt::decodeWav(c.bytes, "Sound_X"); },
                                                            {"Sound_X", c.says});
    }
}

class RecordingAudioTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the loop outlives the back-end whose channels run
    // on its clock.
    rt::Loop loop;  // a manual clock
    rt::RecordingAudio audio;
    // 8000 mono samples at 8000 a second last exactly 1000 ms, the unit of all the timings below.
    std::shared_ptr<const rt::SoundData> second =
        rt::decodeWav(wav(1, 1, 8000, 16, pcm16(8000, 1)), "second");
};

TEST_F(RecordingAudioTest, ChannelsEndWhenTheirTimeIsUpOnTheLoopClock) {
    auto once = audio.play(second, 1, 0.5);
    auto thrice = audio.play(second, 3, 1);
    auto forever = audio.play(second, rt::LOOP_UNTIL_STOPPED, 1);
    ASSERT_EQ(audio.plays.size(), 3u);
    EXPECT_EQ(audio.plays[0].name, "second");
    EXPECT_EQ(audio.plays[0].loops, 1);
    EXPECT_DOUBLE_EQ(audio.plays[0].volume, 0.5);

    loop.advance(999);
    EXPECT_TRUE(once->playing());
    // The end is exact: still playing at 999 ms, over at 1000.
    loop.advance(1);
    EXPECT_FALSE(once->playing());
    EXPECT_TRUE(thrice->playing());
    // The clock is now at 3000 ms, three full plays, so the loop count is the total number of
    // plays and not the repeats after the first.
    loop.advance(2000);
    EXPECT_FALSE(thrice->playing());
    loop.advance(3'600'000);
    EXPECT_TRUE(forever->playing());
    // Finished channels leave this list, while plays keeps its entry for each of the three starts.
    EXPECT_EQ(audio.playingNames(), std::vector<std::string>{"second"});
}

TEST_F(RecordingAudioTest, StoppingVolumesAndDroppedHandles) {
    auto a = audio.play(second, 1, 1);
    a->setVolume(0.25);
    EXPECT_DOUBLE_EQ(a->volume(), 0.25);
    a->stop();
    EXPECT_FALSE(a->playing());

    // A one-shot whose caller drops the handle still plays to its end.
    audio.play(second, 1, 1);
    // The returned handle was discarded at once, so the back-end itself must keep the channel
    // alive.
    EXPECT_EQ(audio.playingNames().size(), 1u);
    loop.advance(1000);
    EXPECT_TRUE(audio.playingNames().empty());

    auto b = audio.play(second, rt::LOOP_UNTIL_STOPPED, 1);
    auto c = audio.play(second, 1, 1);
    audio.stopAll();
    EXPECT_EQ(audio.stopAllCount, 1);
    EXPECT_FALSE(b->playing());
    EXPECT_FALSE(c->playing());
    EXPECT_TRUE(audio.playingNames().empty());
    EXPECT_EQ(audio.play(nullptr, 1, 1), nullptr);
    // The four are a, the dropped one-shot, b and c.
    EXPECT_EQ(audio.plays.size(), 4u);  // nothing recorded for no sound
}

TEST(AudioService, DefaultsToSilentRecordingAndCanBeReplaced) {
    auto mine = std::make_shared<rt::RecordingAudio>();
    rt::setAudio(mine);
    EXPECT_EQ(&rt::audio(), mine.get());
    EXPECT_EQ(rt::currentAudio(), mine);
    // Null does not leave the service empty: audio() returns a reference, so a recording back-end
    // takes the place of the replaced one.
    rt::setAudio(nullptr);
    EXPECT_NE(&rt::audio(), mine.get());
    EXPECT_NE(dynamic_cast<rt::RecordingAudio*>(&rt::audio()), nullptr);
}

TEST(AudioService, TheLibraryPlaysEffectsByName) {
    auto audio = std::make_shared<rt::RecordingAudio>();
    rt::setAudio(audio);
    auto& library = rt::SoundLibrary::instance();
    // The library is a singleton, so names registered elsewhere in the process are dropped first.
    library.clear();
    auto click = rt::decodeWav(wav(1, 1, 8000, 16, pcm16(80, 1)), "click");
    auto other = rt::decodeWav(wav(1, 1, 8000, 16, pcm16(80, 1)), "other");
    library.add("Sound_Click1", click);
    EXPECT_EQ(library.get("Sound_Click1"), click);
    library.add("Sound_Click1", other);  // registering again replaces
    EXPECT_EQ(library.get("Sound_Click1"), other);
    EXPECT_EQ(library.get("Sound_Nope"), nullptr);

    EXPECT_NE(library.playEffect("Sound_Click1"), nullptr);
    EXPECT_EQ(library.playEffect("Sound_Nope"), nullptr);
    ASSERT_EQ(audio->plays.size(), 1u);
    // The record carries the sound's own name, given at decoding, not the name it was registered
    // under; that is how the replacement shows.
    EXPECT_EQ(audio->plays[0].name, "other");
    EXPECT_EQ(audio->plays[0].loops, 1);
    library.clear();
    rt::setAudio(nullptr);
}
