#pragma once
// Sound on SDL's audio device, mixed by our own SoundMixer: one-shot effects and loops on voices,
// each voice's volume changeable while it plays; music kept as Ogg Vorbis and looped is decoded
// as it plays instead. Only one can be open at a time (the device is process-wide). SDL_mixer is
// not used: its decoders for other formats pulled in some 25 libraries, about 3.4 MiB resident.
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
    // A long loop streamed as the music; nullptr when it is not one, is not at the device's rate
    // or the music is busy (the sound then plays decoded, on a voice).
    std::shared_ptr<SoundChannel> stream(const std::shared_ptr<const SoundData>& sound, int loops,
                                         double volume);
    std::shared_ptr<State> state_;
};

// Makes SDL sound the process's back-end, or the silent one when no device opens (the game
// then runs mute rather than failing). Returns whether sound is audible.
bool useSdlAudio(std::string* problem = nullptr);

}  // namespace rt
