/*
 * A press on the element shrinks it and starts listening on the stage; the next release there
 * stops that listening, plays the sound and springs the element back. dispose drops both
 * listeners, so a press still pending gets no release step.
 */
#include "property/core/ButtonProperty.h"

#include "SoundAssets.h"
#include "rt/tween.h"

ButtonProperty::ButtonProperty(std::shared_ptr<const rt::SoundData> sound)
    : clickSound(sound ? std::move(sound) : SoundAssets::getClickSound()) {}

void ButtonProperty::init() {
    if (auto element = ui()) listenTo(*element, rt::events::PRESS, &ButtonProperty::onPress);
}

void ButtonProperty::onPress(rt::Event&) {
    auto element = ui();
    if (!element) return;
    // NaN marks a size not yet measured. Measuring at every press could catch the element
    // mid-spring; a width of 100 shrinks to 80 and returns to 100 each time.
    if (std::isnan(originalWidth)) {
        originalWidth = element->width();
        originalHeight = element->height();
    }
    rt::tweenTo(
        *element, PRESS_SECONDS,
        {{rt::Prop::Width, PRESS_SCALE * originalWidth}, {rt::Prop::Height, PRESS_SCALE * originalHeight}});
    if (rt::Stage* stage = element->stage()) {
        releaseStage_ = stage;
        releaseStageLife_ = stage->lifeToken();
        listenTo(*stage, rt::events::RELEASE, &ButtonProperty::onStageRelease);
    }
}

void ButtonProperty::onStageRelease(rt::Event&) {
    stopWaitingForRelease();
    auto element = ui();
    if (!element) return;
    if (clickSound) rt::audio().play(clickSound, 1, 1);
    rt::tweenTo(*element, RELEASE_SECONDS,
                {{rt::Prop::Width, originalWidth}, {rt::Prop::Height, originalHeight}});
}

void ButtonProperty::stopWaitingForRelease() {
    // The raw stage pointer is used only while its life token shows that the stage still exists.
    if (releaseStage_ != nullptr && !releaseStageLife_.expired())
        stopListening(*releaseStage_, rt::events::RELEASE);
    releaseStage_ = nullptr;
    releaseStageLife_.reset();
}

void ButtonProperty::dispose() {
    if (auto element = ui()) stopListening(*element, rt::events::PRESS);
    stopWaitingForRelease();
    PropertyBase::dispose();
}
