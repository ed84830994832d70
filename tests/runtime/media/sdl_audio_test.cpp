// Sound on SDL's dummy audio driver (the tests run with SDL_AUDIODRIVER=dummy), and the
// silent fallback when no device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "art_test_support.h"
#include "media_test_support.h"
#include "rt/sdl_audio.h"

using namespace mediatest;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
  public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        ::setenv(name, value, 1);
    }
    ~EnvGuard() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Ten seconds of mono at 8 kHz: long enough to be surely playing while a test looks.
std::shared_ptr<const rt::SoundData> longSound() {
    static auto sound = rt::decodeWav(wav(1, 1, 8000, 16, pcm16(80000, 1)), "long");
    return sound;
}

// The back-end on SDL's dummy driver (the driver is chosen as the device opens).
std::shared_ptr<rt::SdlAudio> openOnDummyDriver() {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    std::string problem;
    auto audio = rt::SdlAudio::open(&problem);
    EXPECT_NE(audio, nullptr) << problem;
    return audio;
}

}  // namespace

TEST(SdlAudio, PlaysStopsAndChangesVolumeWhilePlaying) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    std::string problem;
    auto audio = rt::SdlAudio::open(&problem);
    ASSERT_NE(audio, nullptr) << problem;
    EXPECT_GT(audio->deviceRate(), 0);

    auto effect = audio->play(longSound(), 1, 0.5);
    auto loop = audio->play(longSound(), rt::LOOP_UNTIL_STOPPED, 1);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(effect->playing());
    EXPECT_TRUE(loop->playing());
    EXPECT_DOUBLE_EQ(effect->volume(), 0.5);
    effect->setVolume(0.2);
    EXPECT_DOUBLE_EQ(effect->volume(), 0.2);
    effect->setVolume(3);  // the mixer cannot go louder than full
    EXPECT_DOUBLE_EQ(effect->volume(), 1);

    effect->stop();
    EXPECT_FALSE(effect->playing());
    EXPECT_TRUE(loop->playing());

    // A stopped channel that the mixer hands to a new sound is not the old handle's any more.
    auto next = audio->play(longSound(), 1, 1);
    ASSERT_NE(next, nullptr);
    effect->setVolume(0.1);
    effect->stop();
    EXPECT_TRUE(next->playing());

    // Many sounds at once each get a voice of their own.
    std::vector<std::shared_ptr<rt::SoundChannel>> many;
    for (int i = 0; i < 30; ++i) many.push_back(audio->play(longSound(), 1, 1));
    for (auto& c : many) EXPECT_TRUE(c && c->playing());

    audio->stopAll();
    EXPECT_FALSE(loop->playing());
    EXPECT_FALSE(next->playing());
    EXPECT_EQ(audio->play(nullptr, 1, 1), nullptr);

    // Only one device at a time.
    std::string again;
    EXPECT_EQ(rt::SdlAudio::open(&again), nullptr);
    EXPECT_FALSE(again.empty());

    // Handles kept past the back-end do nothing.
    auto kept = audio->play(longSound(), 1, 1);
    audio.reset();
    EXPECT_FALSE(kept->playing());
    kept->setVolume(0.5);
    kept->stop();
}

// The mixer plays its own converted copy of a sound, so a sound the game lets go (a level's, as it
// unloads) is freed at once, even while it still plays; the copy goes once it is silent.
TEST(SdlAudio, KeepsNoSoundThatTheGameLetGo) {
    auto audio = openOnDummyDriver();
    ASSERT_NE(audio, nullptr);
    std::shared_ptr<const rt::SoundData> effect =
        rt::decodeWav(wav(1, 1, 8000, 16, pcm16(80000, 1)), "level's");
    const std::weak_ptr<const rt::SoundData> watched = effect;
    auto channel = audio->play(effect, 1, 1);
    ASSERT_NE(channel, nullptr);
    effect.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(channel->playing());
    audio->stopAll();
    EXPECT_FALSE(channel->playing());
    // A new sound, perhaps where the old one was, gets a converted copy of its own.
    auto next = audio->play(longSound(), 1, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->playing());
}

// A sound the device cannot take stays silent instead of ending the game: a rate so low that its
// conversion would need thousands of times its size, or more channels than SDL converts from
// (258 would pass as 2).
TEST(SdlAudio, RefusesASoundItCannotConvertWithinBounds) {
    auto audio = openOnDummyDriver();
    ASSERT_NE(audio, nullptr);
    struct Case {
        const char* what;
        int rate, channels;
        std::size_t samples;
    };
    for (const Case& c :
         {Case{"one frame a second", 1, 1, 1u << 20}, Case{"258 channels", 8000, 258, 258 * 8000}}) {
        auto sound = std::make_shared<rt::SoundData>();
        sound->name = c.what;
        sound->sampleRate = c.rate;
        sound->channels = c.channels;
        sound->samples.assign(c.samples, 1000);
        EXPECT_EQ(audio->play(sound, 1, 1), nullptr) << c.what;
    }
    // The device still plays what it can.
    auto next = audio->play(longSound(), 1, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->playing());
}

TEST(SdlAudio, WithoutADeviceTheGameRunsSilent) {
    EnvGuard driver("SDL_AUDIODRIVER", "no_such_driver");
    std::string problem;
    EXPECT_EQ(rt::SdlAudio::open(&problem), nullptr);
    EXPECT_FALSE(problem.empty());

    EXPECT_FALSE(rt::useSdlAudio(&problem));
    auto* silent = dynamic_cast<rt::RecordingAudio*>(&rt::audio());
    ASSERT_NE(silent, nullptr);
    EXPECT_NE(rt::audio().play(longSound(), 1, 1), nullptr);
    rt::setAudio(nullptr);
}

// Music kept as Ogg Vorbis and looped until stopped is streamed as the mixer's music, so starting
// it decodes nothing; a second loop while the music is busy, or the same music played once, plays
// decoded, on a voice. Stopping, the volume and stopping everything reach the music.
TEST(SdlAudio, StreamsLoopedMusicWithoutDecodingIt) {
    auto audio = openOnDummyDriver();
    ASSERT_NE(audio, nullptr);
    auto bytes = std::make_shared<const std::string>(arttest::readBytes(arttest::testPack("tune.ogg")));
    auto music = rt::openOggVorbis(bytes, "music", "test");
    auto other = rt::openOggVorbis(bytes, "other", "test");
    auto once = rt::openOggVorbis(bytes, "once", "test");

    auto looping = audio->play(music, rt::LOOP_UNTIL_STOPPED, 0.5);
    ASSERT_NE(looping, nullptr);
    EXPECT_TRUE(looping->playing());
    EXPECT_FALSE(music->decoded());
    looping->setVolume(0.25);
    EXPECT_DOUBLE_EQ(looping->volume(), 0.25);

    auto second = audio->play(other, rt::LOOP_UNTIL_STOPPED, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(other->decoded());
    auto effect = audio->play(once, 1, 1);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(once->decoded());
    EXPECT_TRUE(looping->playing() && second->playing() && effect->playing());

    looping->stop();
    EXPECT_FALSE(looping->playing());
    EXPECT_TRUE(second->playing());
    // The music is free again: the next loop streams, and the old handle cannot stop it.
    auto again = audio->play(music, rt::LOOP_UNTIL_STOPPED, 1);
    ASSERT_NE(again, nullptr);
    looping->stop();
    EXPECT_TRUE(again->playing());
    EXPECT_FALSE(music->decoded());

    audio->stopAll();
    EXPECT_FALSE(again->playing());
    EXPECT_FALSE(second->playing());
    audio.reset();
    EXPECT_FALSE(again->playing());
    again->stop();
}
