#pragma once
// Sound through SDL_mixer: one-shot effects and loops on mixer channels, each channel's volume
// changeable while it plays; music kept as Ogg Vorbis and looped is streamed instead. Only one can be open at
// a time (the mixer is process-wide).
#include <memory>
#include <string>

#include "rt/sound.h"

namespace rt {

class SdlAudio : public AudioBackend {
  public:
    // Opens the audio device (SDL_AUDIODRIVER picks the driver). nullptr when there is none or
    // it cannot be opened; the reason goes to *problem.
    static std::shared_ptr<SdlAudio> open(std::string* problem = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // nullptr when the sound cannot be converted for the device or every channel is busy.
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<const SoundData>& sound, int loops,
                                       double volume) override;
    void stopAll() override;

    // The device's format as opened.
    int deviceRate() const;
    int deviceChannels() const;

    struct State;

  private:
    explicit SdlAudio(std::shared_ptr<State> state);
    // A long loop streamed by the mixer's music player; nullptr when it is not one or the
    // player is busy (the sound then plays as a decoded chunk).
    std::shared_ptr<SoundChannel> stream(const std::shared_ptr<const SoundData>& sound, int loops,
                                         double volume);
    std::shared_ptr<State> state_;
};

// Makes SDL sound the process's back-end, or the silent one when no device opens (the game
// then runs mute rather than failing). Returns whether sound is audible.
bool useSdlAudio(std::string* problem = nullptr);

}  // namespace rt
