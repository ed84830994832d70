/*
 * Chains tweens of a clip's vertical scale: startPhase picks the next end value and starts a
 * tween, and phaseEnded calls it again when that tween completes. stop breaks the chain by
 * stopping the current tween.
 */
#include "design/SneezeBreathing.h"

#include "game/ModuleSpace.h"

namespace pramvale {

SneezeBreathing::SneezeBreathing(ModuleSpace& space) : work_(space) {}

SneezeBreathing& SneezeBreathing::of(ModuleSpace& space) {
    return space.state<SneezeBreathing>();
}

void SneezeBreathing::onScaleY(rt::DisplayObject& clip) {
    of(ModuleSpace::current()).start(clip);
}

void SneezeBreathing::RemoveScaleY() {
    of(ModuleSpace::current()).stop();
}

void SneezeBreathing::start(rt::DisplayObject& clip) {
    startPhase(clip);
}

void SneezeBreathing::stop() {
    if (tween1) tween1->stop();
    tween1.reset();
}

void SneezeBreathing::startPhase(rt::DisplayObject& clip) {
    const double from = clip.scaleY();
    const bool sameBreath = lastClip_.lock().get() == &clip && from == lastTo_;
    // From scale 1 the squeeze goes to 0.98, and the release then returns to the stored 1 rather
    // than to a computed 0.98 / 0.98. If the squeeze is stopped at 0.99, the start no longer
    // equals lastTo_, so the next release goes to 0.99 / 0.98, about 1.01.
    double to;
    if (!signSeat_)
        to = sameBreath && lastTo_ > lastFrom_ ? lastFrom_ : from * SQUEEZE;
    else
        to = sameBreath && lastTo_ < lastFrom_ ? lastFrom_ : from / SQUEEZE;
    // Flipped when the phase starts, not when it ends, so a phase that is stopped halfway still
    // counts as done.
    signSeat_ = !signSeat_;
    lastClip_ = clip.weak_from_this();
    lastFrom_ = from;
    lastTo_ = to;

    rt::TweenOptions phase;
    phase.delay = REST_SECONDS;
    phase.onComplete = [this, weak = clip.weak_from_this()] { phaseEnded(weak); };
    tween1 =
        work_.tween(clip, MOVE_SECONDS, {{rt::Prop::ScaleX, clip.scaleX()}, {rt::Prop::ScaleY, to}}, phase);
}

void SneezeBreathing::phaseEnded(const std::weak_ptr<rt::DisplayObject>& weak) {
    auto clip = weak.lock();
    if (!clip) return;
    rt::stopTweensOf(*clip);
    startPhase(*clip);
}

}  // namespace pramvale
