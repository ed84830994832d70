/*
 * Two tweens keep the loop going: shrink's completion starts grow, and grow's starts shrink. The
 * callbacks hold the behaviour weakly, and each phase returns early once the element is gone or
 * detached, which ends the loop.
 */
#include "property/effect/BreatheProperty.h"

#include "rt/tween.h"

void BreatheProperty::init() {
    shrink();
}

// Each phase starts from the scale the element has when it begins.
void BreatheProperty::shrink() {
    auto element = ui();
    if (!element) return;
    rt::TweenOptions options;
    options.ease = rt::Ease::QuadInOut;
    options.onComplete = [weak = weakSelf<BreatheProperty>()] {
        if (auto self = weak.lock()) self->grow();
    };
    // From scale 1 with factor 1.1 this goes to about 0.909, and grow multiplies back to 1.
    // Changing scaleFactor between the phases shifts the resting scale; it must not be zero.
    rt::tweenTo(*element, SHRINK_SECONDS,
                {{rt::Prop::ScaleX, element->scaleX() / scaleFactor},
                 {rt::Prop::ScaleY, element->scaleY() / scaleFactor}},
                std::move(options));
}

void BreatheProperty::grow() {
    auto element = ui();
    if (!element) return;
    rt::TweenOptions options;
    options.ease = rt::Ease::QuadInOut;
    options.onComplete = [weak = weakSelf<BreatheProperty>()] {
        if (auto self = weak.lock()) self->shrink();
    };
    rt::tweenTo(*element, GROW_SECONDS,
                {{rt::Prop::ScaleX, element->scaleX() * scaleFactor},
                 {rt::Prop::ScaleY, element->scaleY() * scaleFactor}},
                std::move(options));
}

void BreatheProperty::dispose() {
    auto element = ui();
    if (!element) return;
    rt::stopTweensOf(*element);
    PropertyBase::dispose();
}
