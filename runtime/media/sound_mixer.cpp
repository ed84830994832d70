/*
 * Mixes a fixed set of voices and one music stream into 16-bit output. A started sound takes a
 * free voice slot; each mix adds the slots and then the music into one 32-bit sum, and scales and
 * clips it at the end. A voice that ends is only flagged done, and its PCM stays held until
 * releaseFinished clears the slot or start reuses it. Replaced or stopped music goes back to the
 * caller.
 */
#include "rt/sound_mixer.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {
int clampVolume(int volume) {
    return std::clamp(volume, 0, SoundMixer::FULL_VOLUME);
}
}  // namespace

SoundMixer::SoundMixer(int channels, int voices)
    : channels_(std::clamp(channels, 1, 2)), voices_(std::size_t(std::max(1, voices))) {}

int SoundMixer::start(Pcm pcm, int plays, int volume) {
    // An empty buffer must not get a slot: mix would take 0 samples from it each round and, for a
    // voice played until stopped, never leave its loop.
    if (!pcm || pcm->empty()) return -1;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.pcm && !v.done) continue;
        // Zero or negative plays are stored as 0, which mix never counts down, so the voice
        // repeats until stopped.
        v = Voice{std::move(pcm), 0, std::max(0, plays), clampVolume(volume), false};
        return int(i);
    }
    return -1;
}

void SoundMixer::stop(int voice) {
    if (voice >= 0 && std::size_t(voice) < voices_.size()) voices_[std::size_t(voice)].done = true;
}

void SoundMixer::setVolume(int voice, int volume) {
    if (voice >= 0 && std::size_t(voice) < voices_.size())
        voices_[std::size_t(voice)].volume = clampVolume(volume);
}

bool SoundMixer::playing(int voice) const {
    if (voice < 0 || std::size_t(voice) >= voices_.size()) return false;
    const Voice& v = voices_[std::size_t(voice)];
    return v.pcm && !v.done;
}

void SoundMixer::releaseFinished() {
    for (Voice& v : voices_)
        if (v.done) v = Voice{};
}

std::unique_ptr<PcmSource> SoundMixer::startMusic(std::unique_ptr<PcmSource> music, int volume) {
    musicVolume_ = clampVolume(volume);
    std::swap(music, music_);
    return music;
}

std::unique_ptr<PcmSource> SoundMixer::stopMusic() {
    return std::move(music_);
}

void SoundMixer::setMusicVolume(int volume) {
    musicVolume_ = clampVolume(volume);
}

void SoundMixer::stopAll() {
    for (Voice& v : voices_)
        if (v.pcm) v.done = true;
}

void SoundMixer::reserve(std::size_t frames) {
    sum_.reserve(frames * std::size_t(channels_));
    decoded_.reserve(frames * 2);  // stereo music, the most a stream gives
}

void SoundMixer::mix(std::int16_t* out, std::size_t frames) {
    const std::size_t samples = frames * std::size_t(channels_);
    sum_.assign(samples, 0);
    for (Voice& v : voices_) {
        if (!v.pcm || v.done) continue;
        const std::vector<std::int16_t>& pcm = *v.pcm;
        std::size_t filled = 0;
        while (filled < samples && !v.done) {
            // Takes what fits, up to the end of the PCM. With 4 samples, 2 plays and a 6-sample
            // buffer, the first mix takes 4, wraps and takes 2; the next takes the last 2 and
            // leaves the rest silent.
            const std::size_t n = std::min(samples - filled, pcm.size() - v.at);
            for (std::size_t i = 0; i < n; ++i) sum_[filled + i] += pcm[v.at + i] * v.volume;
            filled += n;
            v.at += n;
            if (v.at < pcm.size()) break;
            v.at = 0;
            // The last play ends here; a voice played until stopped starts over.
            if (v.playsLeft > 0 && --v.playsLeft == 0) v.done = true;
        }
    }
    addMusic(samples);
    // Volumes were multiplied in above, so one division scales the whole sum; two full-volume
    // samples of 30000 make 60000 and clip to 32767.
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = std::int16_t(std::clamp(sum_[i] / FULL_VOLUME, std::int32_t(-32768), std::int32_t(32767)));
}

// The music's samples, mono ones spread over both channels, read on from where the last buffer
// stopped and started over at the stream's end.
void SoundMixer::addMusic(std::size_t samples) {
    if (!music_) return;
    const int from = std::clamp(music_->channels(), 1, 2);
    const std::size_t frames = samples / std::size_t(channels_);
    decoded_.resize(frames * std::size_t(from));
    std::size_t got = 0;
    bool rewound = false;
    // A read of 0 means the end: rewind and try once more. Samples clear the flag, so a short
    // stream can loop several times within one buffer.
    while (got < decoded_.size()) {
        const std::size_t n = music_->read(decoded_.data() + got, decoded_.size() - got);
        if (n > 0) {
            got += n;
            rewound = false;
            continue;
        }
        // An empty stream, or one that cannot start over, stays silent.
        if (rewound || !music_->rewind()) break;
        rewound = true;
    }
    const std::size_t gotFrames = got / std::size_t(from);
    for (std::size_t f = 0; f < gotFrames; ++f)
        for (int c = 0; c < channels_; ++c) {
            const std::int16_t s = decoded_[f * std::size_t(from) + std::size_t(std::min(c, from - 1))];
            // Stereo music on a mono output is the mean of its two channels.
            const std::int32_t value =
                from > channels_ ? (std::int32_t(s) + decoded_[f * 2 + 1]) / 2 : std::int32_t(s);
            sum_[f * std::size_t(channels_) + std::size_t(c)] += value * musicVolume_;
        }
}

}  // namespace rt
