/*
 * Keeps one process-wide mute flag and a list of the switches that show it. A switch joins the
 * list in init and leaves it in dispose or, at the latest, in its destructor. A change on one
 * switch runs onChange, and applyMute then sets the flag, the background volume and the other
 * switches.
 */
#include "game/SoundControllerButtonProperty.h"

#include <algorithm>
#include <stdexcept>

#include "game/GameBackgroundSoundManager.h"
#include "rt/clip.h"

namespace {
// Entry i of both lists stands for the same switch, so each insertion or removal must touch both.
struct SharedSwitchState {
    // Weak: a switch whose element is destroyed leaves the list with it.
    std::vector<std::weak_ptr<SoundControllerButtonProperty>> switches;
    // These addresses are only compared, never followed. They are needed because a weak pointer
    // can no longer be locked once its object's destructor runs, which is when forget may be
    // called.
    std::vector<const SoundControllerButtonProperty*> identities;  // parallel, for removal
    bool mute = false;
};

SharedSwitchState& shared() {
    // Never destroyed: a switch that goes during static teardown still finds it.
    static auto* s = new SharedSwitchState();
    return *s;
}

void forget(const SoundControllerButtonProperty* which) {
    auto& s = shared();
    // Walks backwards, so an erase moves only entries already checked.
    for (std::size_t i = s.identities.size(); i-- > 0;) {
        if (s.identities[i] != which) continue;
        s.identities.erase(s.identities.begin() + std::ptrdiff_t(i));
        s.switches.erase(s.switches.begin() + std::ptrdiff_t(i));
    }
}
}  // namespace

SoundControllerButtonProperty::SoundControllerButtonProperty() : ToggleButtonProperty(nullptr, false) {}

SoundControllerButtonProperty::~SoundControllerButtonProperty() {
    forget(this);
}

std::vector<std::shared_ptr<SoundControllerButtonProperty>> SoundControllerButtonProperty::ALL_PROPERTIES() {
    std::vector<std::shared_ptr<SoundControllerButtonProperty>> live;
    // Locking gives the caller owning pointers, so the switches stay alive while it uses them. One
    // without an element is left out.
    for (auto& weak : shared().switches)
        if (auto s = weak.lock(); s && s->ui()) live.push_back(std::move(s));
    return live;
}

bool SoundControllerButtonProperty::mute() {
    return shared().mute;
}

void SoundControllerButtonProperty::resetForTests() {
    shared() = SharedSwitchState{};
}

void SoundControllerButtonProperty::init() {
    auto element = ui();
    auto* clip = element ? element->as<rt::Clip>() : nullptr;
    if (clip == nullptr || clip->totalFrames() != 2) throw std::logic_error(NOT_TWO_FRAMES_MESSAGE);

    // A repeated init finds its own address here and does not list the switch twice.
    auto& s = shared();
    if (std::find(s.identities.begin(), s.identities.end(), this) == s.identities.end()) {
        s.switches.push_back(weakSelf<SoundControllerButtonProperty>());
        s.identities.push_back(this);
    }
    ToggleButtonProperty::init();
    // Takes the shared state now; its own change event has no handler of its own yet.
    applyMute(s.mute);
    listenTo(*this, rt::events::CHANGE, &SoundControllerButtonProperty::onChange);
}

void SoundControllerButtonProperty::applyMute(bool value) {
    shared().mute = value;
    GameBackgroundSoundManager::setVolume(value ? 0 : 1);
    // Loops over a separate list of owning pointers, so a switch that leaves the shared list
    // during setToggled cannot upset the walk.
    for (auto& each : ALL_PROPERTIES()) each->setToggled(value);
}

void SoundControllerButtonProperty::onChange(rt::Event&) {
    // The switch that changed decides: its new state becomes the state of all.
    applyMute(_toggled);
}

void SoundControllerButtonProperty::dispose() {
    forget(this);
    ToggleButtonProperty::dispose();
}
