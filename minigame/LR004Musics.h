#pragma once
// The mini game's sound registry: registers the module's effects with the sound service each
// time the module starts. There is one per load of the module (it lives in the load's module
// space), reached through instance(); a second one in the same load refuses to be made.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ModuleSpace;

namespace rt {
struct SoundData;
}

class LR004Musics {
  public:
    static constexpr const char* FX_AO = "LR004_sound_ao";
    static constexpr const char* FX_PENG = "LR004_sound_peng";
    static constexpr const char* FX_BI = "LR004_sound_bi";
    static constexpr const char* FX_READY_GO = "LR004_sound_readygo";
    static constexpr const char* FX_BG_SOUND = "LR004_sound_leftRight_bg";
    static constexpr const char* SECOND_INSTANCE = "Please use the static instance property.";

    // The registry of the load whose code is running, made at its first use there.
    static LR004Musics& instance();

    // Raises std::logic_error with SECOND_INSTANCE when the running load has one already.
    LR004Musics();
    ~LR004Musics();
    LR004Musics(const LR004Musics&) = delete;
    LR004Musics& operator=(const LR004Musics&) = delete;

    // Registers, in this order, FX_AO, FX_PENG, FX_BI, FX_READY_GO and FX_BG_SOUND, each as a
    // new copy of the module's sound of that name (registering a name again replaces it).
    // Raises std::logic_error when the load has no art to take them from.
    void initMusics();

  private:
    struct Slot;
    ModuleSpace& space_;
    Slot& slot_;
    // What initMusics registered, taken out of the sound service again when the load ends.
    std::vector<std::pair<std::string, std::weak_ptr<const rt::SoundData>>> registered_;
};
