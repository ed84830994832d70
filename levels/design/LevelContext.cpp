/*
 * Keeps what one load of a level looks up: its names, its art pack and its random numbers. The
 * names come from the space's class name, checked at construction, while a missing art pack shows
 * only when art() is called. The creators and sound() put the module id before their suffix and
 * end in art().
 */
#include "design/LevelContext.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/ModuleSpace.h"

namespace pramvale {

namespace {
LevelNames namesOf(const ModuleSpace& space) {
    auto names = LevelNames::fromModuleId(space.className());
    if (!names) throw std::logic_error("not a level's module space: \"" + space.className() + "\"");
    return *names;
}
}  // namespace

LevelContext::LevelContext(ModuleSpace& space)
    : space_(space.weak_from_this()),
      art_(space.art()),
      names_(namesOf(space)),
      engine_(std::random_device{}()) {}

LevelContext& LevelContext::of(ModuleSpace& space) {
    return space.state<LevelContext>();
}

LevelContext& LevelContext::current() {
    return of(ModuleSpace::current());
}

const rt::ArtPack& LevelContext::art() const {
    if (!art_) throw std::logic_error("level " + names_.moduleId() + " has no art pack");
    return *art_;
}

std::shared_ptr<rt::DisplayObject> LevelContext::create(std::string_view suffix) const {
    return art().create(names_.of(suffix));
}

std::shared_ptr<rt::Container> LevelContext::createContainer(std::string_view suffix) const {
    auto made = std::dynamic_pointer_cast<rt::Container>(create(suffix));
    if (!made) throw std::logic_error(names_.of(suffix) + " is not a container");
    return made;
}

std::shared_ptr<rt::Clip> LevelContext::createClip(std::string_view suffix) const {
    return art().createClip(names_.of(suffix));
}

std::shared_ptr<const rt::SoundData> LevelContext::sound(std::string_view suffix) const {
    return soundNamed(names_.of(suffix));
}

std::shared_ptr<const rt::SoundData> LevelContext::soundNamed(const std::string& name) const {
    auto found = art().sound(name);
    if (!found) throw rt::ArtError(art().name(), name, "sounds", "the level's sound is missing");
    return found;
}

double LevelContext::random() {
    // The scripted source wins while one is set. The test below is written as a negation so that a
    // NaN becomes 0 too.
    double r = scripted_ ? scripted_() : std::uniform_real_distribution<double>(0, 1)(engine_);
    // A food or fruit number out of range would address art that is not there.
    if (!(r >= 0)) r = 0;
    // nextafter gives the largest double below 1, so a source returning 1.0 still yields 3, not 4,
    // in floor(r * 4).
    if (r >= 1) r = std::nextafter(1.0, 0.0);
    return r;
}

// An empty source lets random() resume engine_ where it stopped, without a new seed.
void LevelContext::setRandom(std::function<double()> source) {
    scripted_ = std::move(source);
}

}  // namespace pramvale
