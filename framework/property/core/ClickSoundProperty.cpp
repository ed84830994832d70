/*
 * init listens for releases on the element itself rather than on the stage, and each one heard
 * plays clickSound, if there is one; dispose takes the listener off before the base class
 * detaches.
 */
#include "property/core/ClickSoundProperty.h"

#include "SoundAssets.h"
#include "rt/display.h"

ClickSoundProperty::ClickSoundProperty(std::shared_ptr<const rt::SoundData> sound)
    : clickSound(sound ? std::move(sound) : SoundAssets::getClickSound()) {}

void ClickSoundProperty::init() {
    if (auto element = ui()) listenTo(*element, rt::events::RELEASE, &ClickSoundProperty::onRelease);
}

void ClickSoundProperty::onRelease(rt::Event&) {
    if (ui() && clickSound) rt::audio().play(clickSound, 1, 1);
}

void ClickSoundProperty::dispose() {
    auto element = ui();
    if (!element) return;
    stopListening(*element, rt::events::RELEASE);
    PropertyBase::dispose();
}
