#include "rt/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace rt {

namespace {
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;
bool mixerOpen = false;

int mixerVolume(double v) {
    return int(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}
}  // namespace

// What the channels share with the back-end; gone once the back-end closes the mixer, so that a
// channel kept past that does nothing.
struct SdlAudio::State {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    int allocated = 0;
    // Which play owns each mixer channel: a finished channel is reused by a later play.
    std::vector<std::uint64_t> owners;
    std::uint64_t nextPlay = 1;
    // The PCM converted for the device, which the mixer reads while the chunk plays. The sound
    // itself is not held: once the game lets it go (a level unloaded), the chunk goes at the
    // next play or stop after it falls silent.
    struct Chunk {
        std::vector<Uint8> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::weak_ptr<const SoundData>, Chunk, std::owner_less<>> chunks;
    // Music that loops until stopped is streamed from its Ogg Vorbis bytes by the mixer's one
    // music player, so that starting it costs no decoding.
    struct Music {
        std::shared_ptr<const std::string> bytes;  // read by the mixer while it plays
        Mix_Music* music = nullptr;
        std::uint64_t play = 0;
    } music;

    void freeMusic() {
        if (music.music != nullptr) Mix_FreeMusic(music.music);
        music = Music{};
    }

    bool chunkPlaying(const Mix_Chunk* c) const {
        for (int i = 0; i < allocated; ++i)
            if (Mix_Playing(i) && Mix_GetChunk(i) == c) return true;
        return false;
    }

    // Chunks of sounds that are gone, and that are silent, are freed.
    void dropUnused() {
        for (auto it = chunks.begin(); it != chunks.end();) {
            if (it->first.expired() && !chunkPlaying(it->second.chunk)) {
                Mix_FreeChunk(it->second.chunk);
                it = chunks.erase(it);
            } else {
                ++it;
            }
        }
    }

    Mix_Chunk* chunkFor(const std::shared_ptr<const SoundData>& sound) {
        if (auto it = chunks.find(sound); it != chunks.end()) return it->second.chunk;
        if (sound->pcm().empty() || sound->channels <= 0 || sound->sampleRate <= 0) return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(sound->channels), sound->sampleRate, format,
                              Uint8(channels), rate) < 0)
            return nullptr;
        Chunk c;
        const std::size_t bytes = sound->pcm().size() * sizeof(std::int16_t);
        c.pcm.resize(bytes * std::size_t(std::max(1, cvt.len_mult)));
        std::memcpy(c.pcm.data(), sound->pcm().data(), bytes);
        cvt.buf = c.pcm.data();
        cvt.len = int(bytes);
        std::size_t length = bytes;
        if (cvt.needed) {
            if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
            length = std::size_t(cvt.len_cvt);
        }
        // The conversion works in a buffer several times the result; only the result is kept.
        c.pcm.resize(length);
        c.pcm.shrink_to_fit();
        // The chunk only points at our buffer; freeing the chunk leaves the buffer to us.
        c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), Uint32(length));
        if (c.chunk == nullptr) return nullptr;
        return chunks.emplace(sound, std::move(c)).first->second.chunk;
    }

    int freeChannel() {
        for (int i = 0; i < allocated; ++i)
            if (!Mix_Playing(i)) return i;
        if (allocated >= kMaxChannels) return -1;
        allocated = Mix_AllocateChannels(std::min(kMaxChannels, allocated * 2));
        owners.resize(std::size_t(allocated), 0);
        for (int i = 0; i < allocated; ++i)
            if (!Mix_Playing(i)) return i;
        return -1;
    }
};

namespace {

class SdlMusicChannel : public SoundChannel {
  public:
    SdlMusicChannel(std::weak_ptr<SdlAudio::State> state, std::uint64_t play, double volume)
        : state_(std::move(state)), play_(play), level_(std::clamp(volume, 0.0, 1.0)) {}
    void stop() override {
        if (owned()) Mix_HaltMusic();
    }
    void setVolume(double v) override {
        level_ = std::clamp(v, 0.0, 1.0);
        if (owned()) Mix_VolumeMusic(mixerVolume(level_));
    }
    double volume() const override { return level_; }
    bool playing() const override { return owned() && Mix_PlayingMusic(); }

  private:
    bool owned() const {
        auto s = state_.lock();
        return s && s->music.play == play_;
    }
    std::weak_ptr<SdlAudio::State> state_;
    std::uint64_t play_;
    double level_;
};

class SdlChannel : public SoundChannel {
  public:
    SdlChannel(std::weak_ptr<SdlAudio::State> state, int index, std::uint64_t play, double volume)
        : state_(std::move(state)), index_(index), play_(play), level_(std::clamp(volume, 0.0, 1.0)) {}
    void stop() override {
        if (owned()) Mix_HaltChannel(index_);
    }
    void setVolume(double v) override {
        level_ = std::clamp(v, 0.0, 1.0);
        if (owned()) Mix_Volume(index_, mixerVolume(level_));
    }
    double volume() const override { return level_; }
    bool playing() const override { return owned() && Mix_Playing(index_); }

  private:
    bool owned() const {
        auto s = state_.lock();
        return s && index_ < int(s->owners.size()) && s->owners[std::size_t(index_)] == play_;
    }
    std::weak_ptr<SdlAudio::State> state_;
    int index_;
    std::uint64_t play_;
    double level_;
};

}  // namespace

std::shared_ptr<SdlAudio> SdlAudio::open(std::string* problem) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<SdlAudio> {
        if (problem != nullptr) *problem = why;
        return nullptr;
    };
    if (mixerOpen) return fail("the audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("no audio driver: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string why = std::string("the audio device did not open: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    auto state = std::make_shared<State>();
    int channels = 0;
    Mix_QuerySpec(&state->rate, &state->format, &channels);
    state->channels = channels;
    state->allocated = Mix_AllocateChannels(kFirstChannels);
    state->owners.assign(std::size_t(state->allocated), 0);
    mixerOpen = true;
    return std::shared_ptr<SdlAudio>(new SdlAudio(std::move(state)));
}

SdlAudio::SdlAudio(std::shared_ptr<State> state) : state_(std::move(state)) {}

SdlAudio::~SdlAudio() {
    state_->freeMusic();
    Mix_HaltChannel(-1);
    for (auto& [sound, c] : state_->chunks) Mix_FreeChunk(c.chunk);
    state_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

std::shared_ptr<SoundChannel> SdlAudio::play(const std::shared_ptr<const SoundData>& sound, int loops,
                                             double volume) {
    if (!sound) return nullptr;
    state_->dropUnused();
    if (auto channel = stream(sound, loops, volume)) return channel;
    Mix_Chunk* chunk = state_->chunkFor(sound);
    if (chunk == nullptr) return nullptr;
    const int index = state_->freeChannel();
    if (index < 0) return nullptr;
    // The volume is set before the sound starts, so it never blips at the old level.
    Mix_Volume(index, mixerVolume(volume));
    const int repeats = loops >= LOOP_UNTIL_STOPPED ? -1 : std::max(1, loops) - 1;
    if (Mix_PlayChannel(index, chunk, repeats) < 0) return nullptr;
    const std::uint64_t play = state_->nextPlay++;
    state_->owners[std::size_t(index)] = play;
    return std::make_shared<SdlChannel>(state_, index, play, volume);
}

std::shared_ptr<SoundChannel> SdlAudio::stream(const std::shared_ptr<const SoundData>& sound, int loops,
                                               double volume) {
    // Only a loop not yet decoded is streamed, and only while the music player is free.
    if (!sound->oggVorbis || sound->decoded() || loops < LOOP_UNTIL_STOPPED || Mix_PlayingMusic())
        return nullptr;
    state_->freeMusic();
    SDL_RWops* source = SDL_RWFromConstMem(sound->oggVorbis->data(), int(sound->oggVorbis->size()));
    if (source == nullptr) return nullptr;
    Mix_Music* music = Mix_LoadMUSType_RW(source, MUS_OGG, 1);
    if (music == nullptr) return nullptr;
    Mix_VolumeMusic(mixerVolume(volume));
    if (Mix_PlayMusic(music, -1) != 0) {
        Mix_FreeMusic(music);
        return nullptr;
    }
    state_->music = {sound->oggVorbis, music, state_->nextPlay++};
    return std::make_shared<SdlMusicChannel>(state_, state_->music.play, volume);
}

void SdlAudio::stopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    state_->dropUnused();
}

int SdlAudio::deviceRate() const {
    return state_->rate;
}

int SdlAudio::deviceChannels() const {
    return state_->channels;
}

bool useSdlAudio(std::string* problem) {
    if (std::dynamic_pointer_cast<SdlAudio>(currentAudio())) return true;
    auto backend = SdlAudio::open(problem);
    setAudio(backend);  // nullptr gives the silent back-end
    return backend != nullptr;
}

}  // namespace rt
