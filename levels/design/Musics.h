#pragma once
// The level's sound registry: the names of its five short effects, which it registers with the
// sound service so that scenes and panels play them by name. One registry per load of the
// level (state of its module space); every name begins with the module id, so the registries
// of the four levels never collide in the one sound service.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ModuleSpace;

namespace rt {
struct SoundData;
}

namespace pramvale {

class Musics {
  public:
    static constexpr const char* SECOND_INSTANCE_MESSAGE = "Please use the static instance property.";

    // The registry of the level whose code is running, made on first use.
    static Musics& instance();
    static Musics& of(ModuleSpace& space);

    // Only the space makes it; a second one for the same space raises std::logic_error with
    // SECOND_INSTANCE_MESSAGE and leaves the first in place.
    explicit Musics(ModuleSpace& space);
    ~Musics();
    Musics(const Musics&) = delete;
    Musics& operator=(const Musics&) = delete;

    // The registered names, each also the name of the level's sound it stands for.
    const std::string FX_AO;       // "<module id>_sound_ao": a wrong food, a refused fruit
    const std::string FX_PANEL;    // "<module id>_sound_panel": trays and panels moving
    const std::string FX_READYGO;  // "<module id>_sound_readygo": the doctor's OK
    const std::string FX_YES;      // "<module id>_sound_YES_fx": a wanted food, the last fruit
    const std::string FX_OVER;     // "<module id>_sound_over": outfit chosen, food bar done, Next

    // Registers the five sounds of the level's art, READYGO, AO, PANEL, YES and OVER in this
    // order, each replacing whatever the name held. A sound missing from the art raises
    // rt::ArtError before anything is registered.
    void initMusics();

    // A one-shot effect by its registered name, stopped if the level is unloaded.
    void play(const std::string& fx) const;

  private:
    std::weak_ptr<ModuleSpace> space_;
    const ModuleSpace* owner_;
    // What initMusics registered, taken out of the sound service again when the load ends.
    std::vector<std::pair<std::string, std::weak_ptr<const rt::SoundData>>> registered_;
};

}  // namespace pramvale
