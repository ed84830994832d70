#include "rt/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "rt/sound_mixer.h"

namespace rt {

namespace {
constexpr int kVoices = 64;
constexpr int kRate = 44100;
constexpr int kChannels = 2;
bool deviceOpen = false;

int mixerVolume(double v) {
    return int(std::lround(std::clamp(v, 0.0, 1.0) * SoundMixer::FULL_VOLUME));
}
}  // namespace

// What the channels share with the back-end; gone once the back-end closes the device, so that
// a channel kept past that does nothing. The device's thread reads the mixer; the game's thread
// locks the device round everything it does to it.
struct SdlAudio::State {
    SDL_AudioDeviceID device = 0;
    SoundMixer mixer{kChannels, kVoices};
    // Which play owns each voice: a finished voice is reused by a later play.
    std::vector<std::uint64_t> owners = std::vector<std::uint64_t>(kVoices, 0);
    std::uint64_t nextPlay = 1;
    std::uint64_t musicPlay = 0;
    // Each sound's PCM converted for the device. The sound itself is not held: once the game
    // lets it go (a level unloaded), its PCM goes at the next play or stop, or with the voice
    // that plays it.
    std::map<std::weak_ptr<const SoundData>, SoundMixer::Pcm, std::owner_less<>> converted;

    struct Lock {
        explicit Lock(const State& s) : device(s.device) { SDL_LockAudioDevice(device); }
        ~Lock() { SDL_UnlockAudioDevice(device); }
        SDL_AudioDeviceID device;
    };

    void dropUnused() {
        {
            Lock lock(*this);
            mixer.releaseFinished();
        }
        for (auto it = converted.begin(); it != converted.end();)
            it = it->first.expired() ? converted.erase(it) : std::next(it);
    }

    SoundMixer::Pcm pcmFor(const std::shared_ptr<const SoundData>& sound) {
        if (auto it = converted.find(sound); it != converted.end()) return it->second;
        const std::vector<std::int16_t>& pcm = sound->pcm();
        if (pcm.empty() || sound->channels <= 0 || sound->sampleRate <= 0) return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(sound->channels), sound->sampleRate, AUDIO_S16SYS,
                              Uint8(kChannels), kRate) < 0)
            return nullptr;
        const std::size_t bytes = pcm.size() * sizeof(std::int16_t);
        std::vector<std::int16_t> work(pcm.size() * std::size_t(std::max(1, cvt.len_mult)));
        std::memcpy(work.data(), pcm.data(), bytes);
        std::size_t length = bytes;
        if (cvt.needed) {
            cvt.buf = reinterpret_cast<Uint8*>(work.data());
            cvt.len = int(bytes);
            if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
            length = std::size_t(cvt.len_cvt);
        }
        // The conversion works in a buffer several times the result; only the result is kept.
        auto result = std::make_shared<const std::vector<std::int16_t>>(
            work.begin(), work.begin() + std::ptrdiff_t(length / sizeof(std::int16_t)));
        converted.emplace(sound, result);
        return result;
    }
};

namespace {

void mixInto(void* state, Uint8* stream, int bytes) {
    auto& mixer = static_cast<SdlAudio::State*>(state)->mixer;
    mixer.mix(reinterpret_cast<std::int16_t*>(stream),
              std::size_t(bytes) / (sizeof(std::int16_t) * kChannels));
}

class SdlMusicChannel : public SoundChannel {
  public:
    SdlMusicChannel(std::weak_ptr<SdlAudio::State> state, std::uint64_t play, double volume)
        : state_(std::move(state)), play_(play), level_(std::clamp(volume, 0.0, 1.0)) {}
    void stop() override {
        auto s = owner();
        if (!s) return;
        std::unique_ptr<PcmSource> old;
        {
            SdlAudio::State::Lock lock(*s);
            old = s->mixer.stopMusic();
        }
        s->musicPlay = 0;
    }
    void setVolume(double v) override {
        level_ = std::clamp(v, 0.0, 1.0);
        if (auto s = owner()) {
            SdlAudio::State::Lock lock(*s);
            s->mixer.setMusicVolume(mixerVolume(level_));
        }
    }
    double volume() const override { return level_; }
    bool playing() const override { return owner() != nullptr; }

  private:
    std::shared_ptr<SdlAudio::State> owner() const {
        auto s = state_.lock();
        return s && s->musicPlay == play_ ? s : nullptr;
    }
    std::weak_ptr<SdlAudio::State> state_;
    std::uint64_t play_;
    double level_;
};

class SdlChannel : public SoundChannel {
  public:
    SdlChannel(std::weak_ptr<SdlAudio::State> state, int voice, std::uint64_t play, double volume)
        : state_(std::move(state)), voice_(voice), play_(play), level_(std::clamp(volume, 0.0, 1.0)) {}
    void stop() override {
        if (auto s = owner()) {
            SdlAudio::State::Lock lock(*s);
            s->mixer.stop(voice_);
        }
    }
    void setVolume(double v) override {
        level_ = std::clamp(v, 0.0, 1.0);
        if (auto s = owner()) {
            SdlAudio::State::Lock lock(*s);
            s->mixer.setVolume(voice_, mixerVolume(level_));
        }
    }
    double volume() const override { return level_; }
    bool playing() const override {
        auto s = owner();
        if (!s) return false;
        SdlAudio::State::Lock lock(*s);
        return s->mixer.playing(voice_);
    }

  private:
    std::shared_ptr<SdlAudio::State> owner() const {
        auto s = state_.lock();
        return s && s->owners[std::size_t(voice_)] == play_ ? s : nullptr;
    }
    std::weak_ptr<SdlAudio::State> state_;
    int voice_;
    std::uint64_t play_;
    double level_;
};

}  // namespace

std::shared_ptr<SdlAudio> SdlAudio::open(std::string* problem) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<SdlAudio> {
        if (problem != nullptr) *problem = why;
        return nullptr;
    };
    if (deviceOpen) return fail("the audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("no audio driver: ") + SDL_GetError());
    auto state = std::make_shared<State>();
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = mixInto;
    wanted.userdata = state.get();
    // The device's thread then mixes into buffers that are already there.
    state->mixer.reserve(wanted.samples);
    // SDL converts for the hardware, so the mixer always works in this one format.
    state->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (state->device == 0) {
        std::string why = std::string("the audio device did not open: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    SDL_PauseAudioDevice(state->device, 0);
    deviceOpen = true;
    return std::shared_ptr<SdlAudio>(new SdlAudio(std::move(state)));
}

SdlAudio::SdlAudio(std::shared_ptr<State> state) : state_(std::move(state)) {}

SdlAudio::~SdlAudio() {
    // Closing waits for the device's thread to leave the mixer.
    SDL_CloseAudioDevice(state_->device);
    state_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

std::shared_ptr<SoundChannel> SdlAudio::play(const std::shared_ptr<const SoundData>& sound, int loops,
                                             double volume) {
    if (!sound) return nullptr;
    state_->dropUnused();
    if (auto channel = stream(sound, loops, volume)) return channel;
    SoundMixer::Pcm pcm = state_->pcmFor(sound);
    if (!pcm) return nullptr;
    const int plays = loops >= LOOP_UNTIL_STOPPED ? 0 : std::max(1, loops);
    int voice = -1;
    {
        State::Lock lock(*state_);
        voice = state_->mixer.start(std::move(pcm), plays, mixerVolume(volume));
    }
    if (voice < 0) return nullptr;
    const std::uint64_t play = state_->nextPlay++;
    state_->owners[std::size_t(voice)] = play;
    return std::make_shared<SdlChannel>(state_, voice, play, volume);
}

std::shared_ptr<SoundChannel> SdlAudio::stream(const std::shared_ptr<const SoundData>& sound, int loops,
                                               double volume) {
    // Only a loop not yet decoded is streamed, and only while the music is free.
    if (!sound->oggVorbis || sound->decoded() || loops < LOOP_UNTIL_STOPPED || state_->musicPlay != 0)
        return nullptr;
    int rate = 0;
    auto music = streamOggVorbis(sound->oggVorbis, &rate);
    // Music of another rate is converted once, as a sound.
    if (!music || rate != kRate) return nullptr;
    std::unique_ptr<PcmSource> old;
    {
        State::Lock lock(*state_);
        old = state_->mixer.startMusic(std::move(music), mixerVolume(volume));
    }
    state_->musicPlay = state_->nextPlay++;
    return std::make_shared<SdlMusicChannel>(state_, state_->musicPlay, volume);
}

void SdlAudio::stopAll() {
    std::unique_ptr<PcmSource> music;
    {
        State::Lock lock(*state_);
        state_->mixer.stopAll();
        music = state_->mixer.stopMusic();
    }
    state_->musicPlay = 0;
    state_->dropUnused();
}

int SdlAudio::deviceRate() const {
    return kRate;
}

int SdlAudio::deviceChannels() const {
    return kChannels;
}

bool useSdlAudio(std::string* problem) {
    if (std::dynamic_pointer_cast<SdlAudio>(currentAudio())) return true;
    auto backend = SdlAudio::open(problem);
    setAudio(backend);  // nullptr gives the silent back-end
    return backend != nullptr;
}

}  // namespace rt
