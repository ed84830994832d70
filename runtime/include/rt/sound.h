#pragma once
// Sounds and the audio back-end. A back-end plays a sound's PCM on channels.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct SoundData {
    std::string name;
    int sampleRate = 44100;
    int channels = 2;
    std::vector<std::int16_t> samples;  // interleaved PCM of a sound made whole

    // A sound kept compressed until it is first played: its length comes from the stream's
    // header, so a back-end can time it without decoding it.
    using Decoder = std::function<std::vector<std::int16_t>()>;
    static std::shared_ptr<SoundData> deferred(std::string name, int sampleRate, int channels,
                                               std::size_t frames, Decoder decode);
    // The Ogg Vorbis stream a deferred sound decodes from, which a back-end may stream instead.
    std::shared_ptr<const std::string> oggVorbis;

    // The interleaved PCM: samples, or a deferred sound's, decoded at the first call. A decoding
    // that fails is reported and gives silence of the stated length.
    const std::vector<std::int16_t>& pcm() const;
    bool decoded() const { return !decode_; }  // whole, or deferred and played once
    std::size_t frames() const;
    double durationMs() const;

  private:
    bool deferred_ = false;
    std::size_t statedFrames_ = 0;
    mutable Decoder decode_;
    mutable std::vector<std::int16_t> decoded_;
};

// Decodes a RIFF WAVE file (PCM 8/16 bit, mono or stereo). Throws std::runtime_error naming the
// problem when the data is not such a file.
std::shared_ptr<const SoundData> decodeWav(const std::string& bytes, const std::string& name);

// Decodes an Ogg Vorbis stream (mono or stereo) to 16-bit PCM, as long as the stream says it is.
// Throws std::runtime_error naming the problem when the data is not such a stream.
std::shared_ptr<const SoundData> decodeOggVorbis(const std::string& bytes, const std::string& name);
// Checks an Ogg Vorbis stream's headers and length now (throwing as decodeOggVorbis does) and
// decodes it when first played; a later failure is reported as coming from `where`.
std::shared_ptr<const SoundData> openOggVorbis(std::shared_ptr<const std::string> bytes,
                                               const std::string& name, const std::string& where);

class SoundChannel {
  public:
    virtual ~SoundChannel() = default;
    virtual void stop() = 0;
    virtual void setVolume(double v) = 0;
    virtual double volume() const = 0;
    virtual bool playing() const = 0;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Plays from the start; loops is the number of plays (1 = once; large values loop "for ever").
    virtual std::shared_ptr<SoundChannel> play(const std::shared_ptr<const SoundData>& sound, int loops,
                                               double volume) = 0;
    // Stops every sound that is playing, whoever started it.
    virtual void stopAll() = 0;
};

// The process-wide back-end. Until one is set (or after setting nullptr), a silent recording
// back-end.
AudioBackend& audio();
void setAudio(std::shared_ptr<AudioBackend> backend);
// The back-end in force, for putting it back after a temporary replacement.
std::shared_ptr<AudioBackend> currentAudio();

// The loop count that means "until stopped".
inline constexpr int LOOP_UNTIL_STOPPED = 2147483647;

// Records every play and stop, and plays nothing: for tests and headless runs.
class RecordingAudio : public AudioBackend {
  public:
    struct Play {
        std::string name;
        int loops;
        double volume;
    };
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<const SoundData>& sound, int loops,
                                       double volume) override;
    void stopAll() override;
    std::vector<Play> plays;
    int stopAllCount = 0;
    // Channels still playing (a channel stops when stopped, by stopAll, or when its time is up
    // on the current loop's clock; without a loop it plays until stopped). A sound plays on
    // whether or not its caller keeps the channel.
    std::vector<std::string> playingNames() const;

  private:
    struct Ch;
    std::vector<std::shared_ptr<Ch>> channels_;
};

// The named sound service: one sound per name; registering again replaces it.
class SoundLibrary {
  public:
    static SoundLibrary& instance();
    void add(const std::string& name, std::shared_ptr<const SoundData> sound);
    std::shared_ptr<const SoundData> get(const std::string& name) const;
    // Forgets the name if it still holds that sound (a later registration under it stays), so
    // that a module that registered its sounds lets them go when it ends.
    void remove(const std::string& name, const std::shared_ptr<const SoundData>& sound);
    // Plays a one-shot effect by name at volume 1; unknown names play nothing.
    std::shared_ptr<SoundChannel> playEffect(const std::string& name);
    void clear() { sounds_.clear(); }

  private:
    std::map<std::string, std::shared_ptr<const SoundData>> sounds_;
};

}  // namespace rt
