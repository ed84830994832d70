#pragma once
// The window's sound mixer, without the device: voices of PCM already in the output's format,
// each with its volume and its repeats, and one looped stream (the music) decoded as it plays,
// summed into the device's buffer. The audio device's thread calls mix(); everything else is the
// game's thread, with the device locked round each call (SdlAudio does that).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// Interleaved 16-bit PCM, pulled a piece at a time (a decoder).
class PcmSource {
  public:
    virtual ~PcmSource() = default;
    virtual int channels() const = 0;
    // Up to `samples` samples (whole frames); 0 at the end of the stream or where it breaks off.
    virtual std::size_t read(std::int16_t* into, std::size_t samples) = 0;
    // Back to the start; false when the stream cannot go back.
    virtual bool rewind() = 0;
};

// An Ogg Vorbis stream decoded as it is read; nullptr when the bytes are not a usable one. Its
// rate goes to *rate.
std::unique_ptr<PcmSource> streamOggVorbis(std::shared_ptr<const std::string> bytes, int* rate);

class SoundMixer {
  public:
    using Pcm = std::shared_ptr<const std::vector<std::int16_t>>;
    static constexpr int FULL_VOLUME = 128;

    // Output of `channels` interleaved channels (1 or 2), `voices` voices at most.
    SoundMixer(int channels, int voices);

    // Starts pcm (already in the output's format) on a free voice, played `plays` times (0 or
    // less: until stopped); the voice's number, or -1 when every voice is busy.
    int start(Pcm pcm, int plays, int volume);
    void stop(int voice);
    void setVolume(int voice, int volume);
    bool playing(int voice) const;
    // The PCM of voices that have finished, let go (the device's thread never frees it).
    void releaseFinished();

    // The music: a stream of the output's rate, mono or stereo, looped until stopped. The old
    // stream, if any, is handed back to be freed outside the device's lock.
    std::unique_ptr<PcmSource> startMusic(std::unique_ptr<PcmSource> music, int volume);
    std::unique_ptr<PcmSource> stopMusic();
    void setMusicVolume(int volume);
    bool musicPlaying() const { return music_ != nullptr; }

    void stopAll();

    // Makes room now for buffers of up to `frames` frames, so that mix() allocates nothing.
    void reserve(std::size_t frames);
    // Fills out with `frames` frames of the sum of everything playing, clipped.
    void mix(std::int16_t* out, std::size_t frames);

  private:
    struct Voice {
        Pcm pcm;
        std::size_t at = 0;
        int playsLeft = 0;  // 0: until stopped
        int volume = FULL_VOLUME;
        bool done = false;
    };
    void addMusic(std::size_t samples);

    int channels_;
    std::vector<Voice> voices_;
    std::unique_ptr<PcmSource> music_;
    int musicVolume_ = FULL_VOLUME;
    std::vector<std::int32_t> sum_;
    std::vector<std::int16_t> decoded_;
};

}  // namespace rt
