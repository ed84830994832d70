#include "design/Musics.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "design/LevelContext.h"
#include "game/ModuleSpace.h"
#include "rt/sound.h"

namespace pramvale {

namespace {
// The spaces that have their registry, so that a second construction is refused.
std::vector<const ModuleSpace*>& spacesWithRegistry() {
    static std::vector<const ModuleSpace*> spaces;
    return spaces;
}

LevelNames namesIn(ModuleSpace& space) {
    auto& spaces = spacesWithRegistry();
    if (std::find(spaces.begin(), spaces.end(), &space) != spaces.end())
        throw std::logic_error(Musics::SECOND_INSTANCE_MESSAGE);
    return LevelContext::of(space).names();
}
}  // namespace

Musics& Musics::instance() {
    return of(ModuleSpace::current());
}

Musics& Musics::of(ModuleSpace& space) {
    return space.state<Musics>();
}

// The names are worked out before the space is entered in the list, so a refused second
// construction leaves no trace.
Musics::Musics(ModuleSpace& space)
    : FX_AO(namesIn(space).of(sound::AO)),
      FX_PANEL(LevelContext::of(space).names().of(sound::PANEL)),
      FX_READYGO(LevelContext::of(space).names().of(sound::READYGO)),
      FX_YES(LevelContext::of(space).names().of(sound::YES)),
      FX_OVER(LevelContext::of(space).names().of(sound::OVER)),
      space_(space.weak_from_this()),
      owner_(&space) {
    spacesWithRegistry().push_back(owner_);
}

Musics::~Musics() {
    for (auto& [name, sound] : registered_) rt::SoundLibrary::instance().remove(name, sound.lock());
    // The space may be in its own destructor by now; its address is all that is compared.
    auto& spaces = spacesWithRegistry();
    spaces.erase(std::remove(spaces.begin(), spaces.end(), owner_), spaces.end());
}

void Musics::initMusics() {
    auto space = space_.lock();
    if (!space) return;
    const LevelContext& context = LevelContext::of(*space);
    std::vector<std::pair<std::string, std::shared_ptr<const rt::SoundData>>> sounds;
    for (const std::string* fx : {&FX_READYGO, &FX_AO, &FX_PANEL, &FX_YES, &FX_OVER})
        sounds.emplace_back(*fx, context.soundNamed(*fx));
    for (auto& [name, data] : sounds) {
        rt::SoundLibrary::instance().add(name, data);
        registered_.emplace_back(name, data);
    }
}

void Musics::play(const std::string& fx) const {
    if (auto space = space_.lock(); space && !space->ended()) space->playEffect(fx);
}

}  // namespace pramvale
