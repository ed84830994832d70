/*
 * Runs the hand as two tweens that start each other: startMove glides it to the target, and
 * reachedEnd hides it there and brings it back while it fades in. showGuideHand places the hand
 * and starts this loop, and the first touch on the stage arms the timer whose end calls stopTween.
 * The guide itself draws nothing; it holds the state, and its parent gives the coordinate space
 * for the two points.
 */
#include "design/PlayerGuide.h"

#include "design/LevelContext.h"
#include "design/Units.h"
#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"

namespace pramvale {

namespace {
// The space's one guide. The guide is a display object that callers put into their
// containers, so the state holds it by shared_ptr and takes it down when the level goes.
struct GuideHolder {
    explicit GuideHolder(ModuleSpace& space) : guide(rt::make<PlayerGuide>(space)) {}
    // Callers may still hold the guide by shared_ptr, so dropping the holder's pointer need not
    // destroy it; the explicit call clears the hand and the loop in any case.
    ~GuideHolder() { guide->takeDown(); }
    std::shared_ptr<PlayerGuide> guide;
};

void ignorePointer(rt::DisplayObject& o) {
    o.setTakesPointer(false);
    if (auto* c = o.as<rt::Container>()) c->setChildrenTakePointer(false);
}
}  // namespace

std::shared_ptr<PlayerGuide> PlayerGuide::instance() {
    return of(ModuleSpace::current());
}

std::shared_ptr<PlayerGuide> PlayerGuide::of(ModuleSpace& space) {
    return space.state<GuideHolder>().guide;
}

PlayerGuide::PlayerGuide(ModuleSpace& space) : work_(space) {
    ignorePointer(*this);
}

// The hand is a child of the stage, not of the guide, so it would stay visible if it were not
// removed here.
PlayerGuide::~PlayerGuide() {
    work_.stop();
    if (handMc) handMc->removeFromParent();
}

// Prefers the stage the guide is on and falls back to the game's stage, which may be null; callers
// have to check.
rt::Stage* PlayerGuide::targetStage() const {
    if (rt::Stage* s = stage()) return s;
    return GameInfo::stage;
}

void PlayerGuide::showGuideHand(rt::Point a, rt::Point b) {
    rt::Stage* onStage = targetStage();
    if (onStage == nullptr) return;
    // The hand is reused, so a tween still running would pull it away from its new start, and a
    // pending stop would end the new loop early.
    stopLoop();
    stopTimer.cancel();
    if (!handMc) {
        handMc = work_.context().create(symbol::HAND_TIP);
        handMc->setVisible(false);
        const double side = HAND_POINTS * units::d() / 2;
        handMc->setWidth(side);
        handMc->setHeight(side);
        LayoutUtils::adjustSize(*handMc);
        ignorePointer(*handMc);
    }
    // The container lies at the stage's origin unscaled, so this changes nothing in practice;
    // the hand is placed in the container's space as the points are given in it.
    if (rt::Container* container = parent()) {
        pointA = container->stageToLocal(a);
        pointB = container->stageToLocal(b);
    } else {
        pointA = a;
        pointB = b;
    }
    handMc->setPosition(pointA.x, pointA.y);
    handMc->setAlpha(1);
    onStage->addChild(handMc);
    handMc->setVisible(true);
    startMove();

    // An earlier showing may have left its listeners on this or another stage; they go first, so
    // that one touch is handled once.
    if (listenedStage_ != nullptr) {
        work_.unlisten(*listenedStage_, rt::events::PRESS);
        work_.unlisten(*listenedStage_, rt::events::RELEASE);
    }
    listenedStage_ = onStage;
    work_.listen(*onStage, rt::events::PRESS, [this](rt::Event&) { onStageTouch(); });
    work_.listen(*onStage, rt::events::RELEASE, [this](rt::Event&) { onStageTouch(); });
}

void PlayerGuide::startMove() {
    if (!handMc) return;
    rt::TweenOptions move;
    move.delay = MOVE_DELAY_SECONDS;
    move.onComplete = [this] { reachedEnd(); };
    tween = work_.tween(*handMc, MOVE_SECONDS, {{rt::Prop::X, pointB.x}, {rt::Prop::Y, pointB.y}}, move);
}

// The hand vanishes at the target and fades in on its way back, so the child sees one direction of
// movement. A round takes 0.1 + 3 + 0.7 = 3.8 seconds.
void PlayerGuide::reachedEnd() {
    if (!handMc) return;
    handMc->setAlpha(0);
    rt::TweenOptions back;
    back.onComplete = [this] { startMove(); };
    returnTween = work_.tween(*handMc, RETURN_SECONDS,
                              {{rt::Prop::X, pointA.x}, {rt::Prop::Y, pointA.y}, {rt::Prop::Alpha, 1}}, back);
}

// Listening ends with the first touch, so the release that follows a press does not set the timer
// again. The loop keeps running until the timer fires.
void PlayerGuide::onStageTouch() {
    if (listenedStage_ != nullptr) {
        work_.unlisten(*listenedStage_, rt::events::PRESS);
        work_.unlisten(*listenedStage_, rt::events::RELEASE);
        listenedStage_ = nullptr;
    }
    stopTimer = work_.after(STOP_DELAY_MS, [this] { stopTween(); });
}

void PlayerGuide::stopLoop() {
    if (tween) tween->stop();
    if (returnTween) returnTween->stop();
    tween.reset();
    returnTween.reset();
}

void PlayerGuide::stopTween() {
    stopLoop();
    stopTimer.cancel();
    if (listenedStage_ != nullptr) {
        work_.unlisten(*listenedStage_, rt::events::PRESS);
        work_.unlisten(*listenedStage_, rt::events::RELEASE);
        listenedStage_ = nullptr;
    }
    // With the hand reset, the next showGuideHand makes a new one; startMove and reachedEnd also
    // return early while there is none.
    if (handMc) {
        handMc->removeFromParent();
        handMc.reset();
    }
    removeFromParent();
}

void PlayerGuide::takeDown() {
    work_.stop();
    stopTween();
}

}  // namespace pramvale
