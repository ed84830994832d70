/*
 * Takes the mini game's sounds from the load's art pack and registers them by name with the sound
 * library, then removes them on destruction. A slot in the module space lets the constructor,
 * instance() and the destructor agree on one registry per load.
 */
#include "LR004Musics.h"

#include <stdexcept>
#include <string>

#include "game/ModuleSpace.h"
#include "rt/art_pack.h"
#include "rt/sound.h"

// Per load: the registry made in it, and the one instance() made (and owns).
struct LR004Musics::Slot {
    LR004Musics* made = nullptr;
    // Declared after made, so it is destroyed first, while the registry's destructor can still
    // clear made.
    std::unique_ptr<LR004Musics> owned;
};

LR004Musics& LR004Musics::instance() {
    Slot& slot = ModuleSpace::current().state<Slot>();
    if (slot.made) return *slot.made;
    // The constructor itself fills slot.made, so the next call returns at the check above.
    slot.owned = std::make_unique<LR004Musics>();
    return *slot.owned;
}

LR004Musics::LR004Musics() : space_(ModuleSpace::current()), slot_(space_.state<Slot>()) {
    if (slot_.made) throw std::logic_error(SECOND_INSTANCE);
    slot_.made = this;
}

LR004Musics::~LR004Musics() {
    for (auto& [name, sound] : registered_) rt::SoundLibrary::instance().remove(name, sound.lock());
    if (slot_.made == this) slot_.made = nullptr;
}

void LR004Musics::initMusics() {
    const auto& art = space_.art();
    if (!art) throw std::logic_error("LR004Musics: the mini game runs without its art pack");
    for (const char* name : {FX_AO, FX_PENG, FX_BI, FX_READY_GO, FX_BG_SOUND}) {
        auto sound = art->sound(name);
        if (!sound) throw std::logic_error(std::string("LR004Musics: the art pack has no sound ") + name);
        auto copy = std::make_shared<const rt::SoundData>(*sound);
        rt::SoundLibrary::instance().add(name, copy);
        registered_.emplace_back(name, copy);
    }
}
