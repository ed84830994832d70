#pragma once
// The framework's shared media: the art pack that holds the shared UI clips and sounds
// (LibAssets), and the catalogue of the shared click, effect and snapshot sounds (SoundAssets).
// Each sound is made at its first request and kept, so every user of one number shares one
// sound object for the whole run.
#include <map>
#include <memory>
#include <string>

#include "rt/art_pack.h"
#include "rt/sound.h"

// Where the framework's shared art pack is read from: a setting, opened at first need.
class LibAssets {
  public:
    LibAssets() = delete;

    // Unless set otherwise, the pack is read where the module files are: "swfs/" in the
    // application folder, under the framework pack's name (see ModuleFiles).
    static std::string defaultPath();

    // The file the pack is (or will be) read from.
    static std::string path();
    // Reads the pack from this file from now on (empty: back to the default); a pack opened
    // from elsewhere is dropped.
    static void setPath(std::string location);
    // Uses a pack that is open already (a pack built in memory, for instance).
    static void use(std::shared_ptr<rt::ArtPack> pack);

    // The pack, opened now when it is not yet; raises rt::ArtError (or a read error) when it
    // cannot be used, and tries again at the next call.
    static std::shared_ptr<rt::ArtPack> pack();
};

class SoundAssets {
  public:
    using Sound = std::shared_ptr<const rt::SoundData>;

    SoundAssets() = delete;

    // The sounds that number 0 stands for.
    static inline int DEFAULT_CLICK_SOUND = 1;
    static inline int DEFAULT_EFFECT_SOUND = 1;

    // Click sounds 1 to 4; any other number gets an object of its own made like click sound 1.
    // None when the sound cannot be made; the next request tries again.
    static Sound getClickSound(unsigned number = 0);
    static Sound getEffectSound(unsigned number = 0);
    static Sound snapshotSound();

    // Tests only: forgets the kept sounds and restores the defaults.
    static void resetForTests();

  private:
    static Sound getSound(const std::string& kind, int defaultNumber, unsigned number,
                          std::map<unsigned, Sound>& table);
};
