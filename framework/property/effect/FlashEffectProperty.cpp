/*
 * init places a clip on the stage and starts it, and the clip's own frame events then drive the
 * rest: onEffectFrame waits for the last frame and calls dispose, which takes the clip down. The
 * effect member is set only while a clip is up.
 */
#include "property/effect/FlashEffectProperty.h"

#include <algorithm>

#include "UIAssets.h"
#include "layout/LayoutUtils.h"
#include "rt/stage.h"

FlashEffectProperty::~FlashEffectProperty() {
    // Our element went away mid-flash: take the clip off the stage, quietly.
    if (effect) effect->removeFromParent();
}

void FlashEffectProperty::init() {
    auto element = ui();
    if (!element) return;
    rt::Stage* stage = element->stage();
    if (stage == nullptr) return;

    auto clip = UIAssets::flashEffect();
    if (!clip) return;  // no art: nothing to show
    clip->setTakesPointer(false);
    clip->setChildrenTakePointer(false);
    effect = clip;
    listenTo(*clip, rt::events::ENTER_FRAME, &FlashEffectProperty::onEffectFrame);

    const rt::Rect b = element->stageBounds();
    clip->setPosition(b.left() + b.width / 2, b.top() + b.height / 2);
    // The smaller ratio wins: a 200 x 100 element and a 100 x 100 clip give min(2, 1) * 1.2 = 1.2.
    const double scale = effectScale
                             ? *effectScale
                             : FIT_FACTOR * std::min(b.width / clip->width(), b.height / clip->height());
    clip->setScaleX(scale);
    clip->setScaleY(scale);
    LayoutUtils::adjustSize(*clip);
    stage->addChild(clip);
    clip->gotoAndPlay(1);
}

void FlashEffectProperty::onEffectFrame(rt::Event&) {
    if (effect && effect->currentFrame() == effect->totalFrames()) dispose();
}

void FlashEffectProperty::takeDownEffect() {
    if (!effect) return;
    // The member is emptied first, so a nested call finds nothing to do, while the local pointer
    // keeps the clip alive until its listener is removed.
    auto clip = std::move(effect);
    effect.reset();
    clip->stop();
    clip->removeFromParent();
    stopListening(*clip, rt::events::ENTER_FRAME);
}

void FlashEffectProperty::dispose() {
    takeDownEffect();
    PropertyBase::dispose();
}
