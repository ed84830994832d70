/*
 * Keeps the background music as a stack in one static state that all the functions share.
 * pushSound and popSound edit the stack and leave starting the new top to changeTrack.
 */
#include "game/GameBackgroundSoundManager.h"

#include <algorithm>
#include <limits>

namespace {
// Repeat count that means "for as long as the module shows".
constexpr int LOOP_FOREVER = std::numeric_limits<int>::max();

struct TrackStack {
    ChannelPtr currentSoundChannel;
    std::vector<SoundPtr> sounds;  // bottom first
    std::vector<double> volumes;   // parallel to sounds
    double volume = 1;
};

TrackStack& state() {
    static TrackStack s;
    return s;
}

void stopCurrent() {
    auto& s = state();
    if (s.currentSoundChannel) s.currentSoundChannel->stop();
    s.currentSoundChannel.reset();
}
}  // namespace

double GameBackgroundSoundManager::volume() {
    return state().volume;
}

void GameBackgroundSoundManager::setVolume(double v) {
    auto& s = state();
    s.volume = v;
    if (s.currentSoundChannel) s.currentSoundChannel->setVolume(v);
}

ChannelPtr GameBackgroundSoundManager::getCurrentBackgroundSound() {
    return state().currentSoundChannel;
}

void GameBackgroundSoundManager::changeTrack(const SoundPtr& sound, double volume) {
    rt::audio().stopAll();
    stopCurrent();
    // A null sound leaves silence. Otherwise the lower volume wins: a track at 0.5 plays at 0.5
    // under a global 1, and at 0 under a global 0.
    if (sound)
        state().currentSoundChannel = rt::audio().play(sound, LOOP_FOREVER, std::min(volume, state().volume));
}

ChannelPtr GameBackgroundSoundManager::pushSound(const SoundPtr& sound, double volume) {
    auto& s = state();
    s.sounds.push_back(sound);
    // Stored as given, so a track that returns to the top is limited by the global volume of that
    // moment.
    s.volumes.push_back(volume);
    changeTrack(sound, volume);
    return s.currentSoundChannel;
}

void GameBackgroundSoundManager::popSound(const SoundPtr& sound) {
    auto& s = state();
    if (s.sounds.empty() || s.sounds.back() != sound) return;
    // Needed here because popping the last track starts no other, and changeTrack is then not
    // called.
    stopCurrent();
    s.sounds.pop_back();
    s.volumes.pop_back();
    if (!s.sounds.empty()) changeTrack(s.sounds.back(), s.volumes.back());
}

void GameBackgroundSoundManager::resetForTests() {
    stopCurrent();
    state() = TrackStack{};
}
