#pragma once
// The one stack of looping background tracks for the whole game, and the global music volume.
// Only the top track plays. Every change of track stops every sound that is playing (effects
// too) and starts the new top from its beginning, so a level's track gives way to the mini
// game's and starts over when the mini game leaves.
#include <memory>
#include <vector>

#include "rt/sound.h"

class GameModuleBase;

using SoundPtr = std::shared_ptr<const rt::SoundData>;
using ChannelPtr = std::shared_ptr<rt::SoundChannel>;

class GameBackgroundSoundManager {
  public:
    GameBackgroundSoundManager() = delete;

    // The global music volume (the music switch sets 0 or 1). Setting it changes the playing
    // track at once; later tracks play at min(their own volume, this).
    static double volume();
    static void setVolume(double v);

    // The channel of the playing track, or null.
    static ChannelPtr getCurrentBackgroundSound();

    // Forgets the stack and sets the volume back to 1 (between tests).
    static void resetForTests();

  private:
    friend class GameModuleBase;

    // Puts a track on top and plays it; returns its channel.
    static ChannelPtr pushSound(const SoundPtr& sound, double volume = 1);
    // Takes the track off the top, only when this very track is the top.
    static void popSound(const SoundPtr& sound);
    static void changeTrack(const SoundPtr& sound, double volume);
};
