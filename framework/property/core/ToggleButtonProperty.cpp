/*
 * Clicks and outside callers both change the state through setToggled, which stores it, redraws
 * and then announces it. The base button is set up first and taken down last.
 */
#include "property/core/ToggleButtonProperty.h"

#include "rt/clip.h"

ToggleButtonProperty::ToggleButtonProperty(std::shared_ptr<const rt::SoundData> sound, bool toggled)
    : ButtonProperty(std::move(sound)), _toggled(toggled) {}

void ToggleButtonProperty::init() {
    ButtonProperty::init();
    auto element = ui();
    if (!element) return;
    // Shows the starting state without sending a change event.
    showState();
    listenTo(*element, rt::events::CLICK, &ToggleButtonProperty::onClick);
}

void ToggleButtonProperty::showState() {
    if (auto element = ui())
        if (auto* clip = element->as<rt::Clip>()) clip->gotoAndStop(_toggled ? 2 : 1);
}

// The click follows the release of its press, so the spring-back and the click sound come first.
void ToggleButtonProperty::onClick(rt::Event&) {
    setToggled(!_toggled);
}

void ToggleButtonProperty::setToggled(bool value) {
    if (value == _toggled) return;
    _toggled = value;
    // State and frame are updated before the event, so a listener that reads toggled() gets the
    // new value.
    showState();
    rt::Event change(rt::events::CHANGE);
    dispatchEvent(change);
}

void ToggleButtonProperty::dispose() {
    auto element = ui();
    if (!element) return;
    stopListening(*element, rt::events::CLICK);
    ButtonProperty::dispose();
}
