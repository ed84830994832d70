/*
 * init builds two stage children, the cover and above it a container that takes over the element,
 * then tweens the container open. Every way of closing ends in dispose, which detaches the
 * behaviour at once while the shrink tween runs on and removes both objects when it completes. The
 * members hold them only weakly, so the tween's completion callback carries the strong references.
 */
#include "property/core/PopupProperty.h"

#include <cmath>
#include <stdexcept>

#include "api/AdAPI.h"
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"
#include "rt/stage.h"
#include "rt/tween.h"

namespace {
rt::Stage& popupStage() {
    if (GameInfo::stage == nullptr)
        throw std::logic_error("A pop-up needs GameInfo::stage; call GameInfo::init first");
    return *GameInfo::stage;
}
}  // namespace

PopupProperty::PopupProperty(bool removeWhenClickOutside_, std::shared_ptr<const rt::SoundData> sound_,
                             double scaleNum_)
    : removeWhenClickOutside(removeWhenClickOutside_), sound(std::move(sound_)), scaleNum(scaleNum_) {}

void PopupProperty::init() {
    auto element = ui();
    if (!element) return;
    // This throws when there is no stage, before anything is built or moved, so a failed opening
    // leaves no cover behind.
    rt::Stage& stage = popupStage();
    const double designWidth = GameInfo::stageOriginalWidth;
    const double designHeight = GameInfo::stageOriginalHeight;

    auto cover = rt::make<rt::Sprite>();
    auto fill = rt::make<rt::Shape>();
    fill->fillRect({0, 0, 100, 100}, 0x000000, COVER_ALPHA);
    cover->addChild(fill);
    stage.addChild(cover);
    cover->setWidth(designWidth);
    cover->setHeight(designHeight);
    mask_ = cover;
    if (removeWhenClickOutside) listenTo(*cover, rt::events::CLICK, &PopupProperty::onCoverClick);

    auto container = rt::make<rt::Sprite>();
    uiContainer_ = container;
    container->addChild(element);

    // Put the centre of the element's bounds on the container's origin, keeping its scale.
    const rt::Rect r = element->boundsIn(*container);
    // width / 2 + left is the centre's offset from the origin. With x 50, left 30 and width 200
    // the centre is at 130, so x becomes -80 and the bounds run from -100 to 100.
    element->setX(element->x() - (element->width() / 2 + r.left()));
    element->setY(element->y() - (element->height() / 2 + r.top()));

    listenTo(*element, CLOSE, &PopupProperty::onClose);

    // Fit by the dimension that sticks out more; a tie goes by height.
    if (container->width() / designWidth > container->height() / designHeight)
        LayoutUtils::adjustWidthTo(*container, designWidth * scaleNum);
    else
        LayoutUtils::adjustHeightTo(*container, designHeight * scaleNum);

    stage.addChild(container);
    container->setPosition(designWidth / 2, designHeight / 2);
    // The full size has to be read before the container is set to zero below, since these are the
    // opening tween's targets. Fractions are dropped: 480.7 becomes 480.
    const double fullWidth = std::trunc(container->width());
    const double fullHeight = std::trunc(container->height());
    container->setAlpha(0);
    container->setWidth(0);
    container->setHeight(0);
    rt::tweenTo(*container, OPEN_SECONDS,
                {{rt::Prop::Width, fullWidth}, {rt::Prop::Height, fullHeight}, {rt::Prop::Alpha, 1}});

    if (sound) rt::audio().play(sound, 1, 1);
    // Recorded before hiding, because dispose uses it to decide whether to bring the banner back.
    bannerAdVisible = AdAPI::bannerAdIsVisible();
    if (bannerAdVisible) AdAPI::hideBannerAd();
}

void PopupProperty::onClose(rt::Event&) {
    dispose();
}

void PopupProperty::onCoverClick(rt::Event&) {
    dispose();
}

void PopupProperty::dispose() {
    auto container = uiContainer_.lock();
    if (!container) return;
    auto cover = mask_.lock();

    // Both listeners go first, while ui() still returns the element; the base step at the end
    // clears it.
    if (auto element = ui()) stopListening(*element, CLOSE);
    if (cover) stopListening(*cover, rt::events::CLICK);

    // An opening tween may still be running and would work against the shrink on the same width,
    // height and alpha. The shrink starts from the current size, so a container caught at width
    // 200 goes to 60.
    rt::stopTweensOf(*container);
    // The completion removes the very objects of this closing, so a later opening by the same
    // behaviour is never taken down by an earlier closing.
    rt::TweenOptions shrink;
    shrink.onComplete = [weak = weakSelf<PopupProperty>(), container, cover] {
        container->removeFromParent();
        if (cover) cover->removeFromParent();
        if (auto self = weak.lock()) {
            if (self->uiContainer_.lock() == container) self->uiContainer_.reset();
            if (self->mask_.lock() == cover) self->mask_.reset();
        }
    };
    rt::tweenTo(*container, CLOSE_SECONDS,
                {{rt::Prop::Width, CLOSE_SCALE * container->width()},
                 {rt::Prop::Height, CLOSE_SCALE * container->height()},
                 {rt::Prop::Alpha, 0}},
                std::move(shrink));

    if (cover) {
        rt::stopTweensOf(*cover);
        rt::tweenTo(*cover, CLOSE_SECONDS, {{rt::Prop::Alpha, 0}});
    }
    if (bannerAdVisible) AdAPI::showBannerAd();
    PropertyBase::dispose();
}
