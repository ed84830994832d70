#include "rt/clip.h"

#include <algorithm>
#include <stdexcept>

#include "rt/frame_registry.h"

namespace rt {

namespace {

// Art whose gotos send the play head back and forth for ever would otherwise recurse until the
// stack runs out; past this depth the clip stops and says so.
constexpr int kMaxScriptDepth = 64;

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

Placement interpolate(const Placement& a, const Placement& b, double t) {
    return {lerp(a.x, b.x, t),
            lerp(a.y, b.y, t),
            lerp(a.scaleX, b.scaleX, t),
            lerp(a.scaleY, b.scaleY, t),
            lerp(a.rotation, b.rotation, t),
            lerp(a.alpha, b.alpha, t),
            a.visible};
}

constexpr double kBackOvershoot = 1.70158;

double bounceOut(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 15.0 / 16;
    }
    t -= 2.625 / d;
    return n * t * t + 63.0 / 64;
}

}  // namespace

Placement readPlacement(const DisplayObject& o) {
    return {o.x(), o.y(), o.scaleX(), o.scaleY(), o.rotation(), o.alpha(), o.visible()};
}

void writePlacement(DisplayObject& o, const Placement& p) {
    o.setPosition(p.x, p.y);
    o.setScaleX(p.scaleX);
    o.setScaleY(p.scaleY);
    o.setRotation(p.rotation);
    o.setAlpha(p.alpha);
    o.setVisible(p.visible);
}

double applyEase(Ease ease, double t) {
    // Exact ends, so that a tween starts and lands on its values to the last bit.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return t * (2 - t);
        case Ease::QuadInOut:
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::BackIn: {
            const double s = kBackOvershoot;
            return t * t * ((s + 1) * t - s);
        }
        case Ease::BackOut: {
            const double s = kBackOvershoot;
            const double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::BackInOut: {
            const double s = kBackOvershoot * 1.525;
            double u = t * 2;
            if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5 * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::BounceOut:
            return bounceOut(t);
    }
    return t;
}

Clip::Clip(std::shared_ptr<const Timeline> timeline) : timeline_(std::move(timeline)) {
    if (timeline_) {
        tracks_.resize(timeline_->tracks.size());
        for (std::size_t i = 0; i < tracks_.size(); ++i) {
            const auto& track = timeline_->tracks[i];
            if (!track.make) continue;
            tracks_[i].object = track.make();
            if (tracks_[i].object) tracks_[i].object->setName(track.name);
        }
    }
    applyFrame();
    // Only a clip that is whole plays: when building throws, no destructor would unregister it.
    detail::registerClip(this);
}

Clip::~Clip() {
    detail::unregisterClip(this);
}

int Clip::totalFrames() const {
    return timeline_ ? std::max(1, timeline_->frameCount) : 1;
}

std::string Clip::currentLabel() const {
    if (!timeline_) return {};
    std::string label;
    int best = 0;
    for (const auto& [name, frame] : timeline_->labels) {
        if (frame <= frame_ && frame > best) best = frame, label = name;
    }
    return label;
}

int Clip::frameOfLabel(const std::string& label) const {
    if (!timeline_) return 0;
    auto it = timeline_->labels.find(label);
    return it == timeline_->labels.end() ? 0 : it->second;
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    enterFrame(frame);
}

void Clip::gotoAndStop(const std::string& label) {
    int frame = frameOfLabel(label);
    if (frame == 0) throw std::invalid_argument("unknown frame label: " + label);
    gotoAndStop(frame);
}

void Clip::gotoAndPlay(const std::string& label) {
    int frame = frameOfLabel(label);
    if (frame == 0) throw std::invalid_argument("unknown frame label: " + label);
    gotoAndPlay(frame);
}

void Clip::nextFrame() {
    gotoAndStop(std::min(frame_ + 1, totalFrames()));
}
void Clip::prevFrame() {
    gotoAndStop(std::max(frame_ - 1, 1));
}

void Clip::setFrameScript(int frame, std::function<void()> script) {
    scripts_[frame] = std::move(script);
}

bool Clip::advance() {
    const int total = totalFrames();
    if (!playing_ || total == 1) return false;  // a one-frame clip never moves
    frame_ = frame_ == total ? 1 : frame_ + 1;
    scriptPending_ = true;
    applyFrame();
    return true;
}

void Clip::runPendingScript() {
    if (!scriptPending_) return;
    scriptPending_ = false;
    runScript(frame_);
}

void Clip::enterFrame(int frame) {
    // Keep ourselves alive while stage events and scripts run inside.
    auto keep = weak_from_this().lock();
    auto life = lifeToken();
    frame_ = std::clamp(frame, 1, totalFrames());
    scriptPending_ = false;
    applyFrame();
    if (life.expired()) return;
    runScript(frame_);
}

void Clip::applyFrame() {
    if (!timeline_) return;
    const unsigned serial = ++applySerial_;
    auto life = lifeToken();
    // Adding and removing children sends stage events, whose listeners may destroy us or send
    // the play head elsewhere; in both cases this application has nothing more to do.
    auto interrupted = [&] { return life.expired() || serial != applySerial_; };
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        auto& state = tracks_[i];
        if (!state.object) continue;
        const auto& spans = timeline_->tracks[i].spans;
        auto covering = std::find_if(spans.begin(), spans.end(),
                                     [&](const auto& s) { return s.first <= frame_ && frame_ <= s.last; });
        if (covering == spans.end()) {
            state.span = -1;
            if (state.object->parent() == this) {
                removeChild(state.object.get());
                if (interrupted()) return;
            }
            continue;
        }
        const int spanIndex = int(covering - spans.begin());
        const bool entered = spanIndex != state.span || frame_ == covering->first;
        state.span = spanIndex;
        // A child that code gave to another container stays there.
        if (entered && state.object->parent() == nullptr) {
            addChildAt(state.object, insertionIndex(i));
            if (interrupted()) return;
        }
        if (entered || covering->tweened) placeTrack(i, *covering);
    }
}

void Clip::placeTrack(std::size_t track, const TimelineTrack::Span& span) {
    auto& state = tracks_[track];
    if (state.takenOver) return;
    if (state.hasWritten && readPlacement(*state.object) != state.written) {
        state.takenOver = true;  // code has moved it since we last did
        return;
    }
    Placement p = span.start;
    if (span.tweened && span.last > span.first) {
        double t = double(frame_ - span.first) / double(span.last - span.first);
        p = interpolate(span.start, span.end, applyEase(span.ease, t));
    }
    writePlacement(*state.object, p);
    // Compare later against what the object reports, not what we asked for.
    state.written = readPlacement(*state.object);
    state.hasWritten = true;
}

std::size_t Clip::insertionIndex(std::size_t track) const {
    // Right above the nearest timeline child below; else right below the nearest one above;
    // else at the bottom, so that children added by code stay on top.
    for (std::size_t j = track; j-- > 0;) {
        const auto& o = tracks_[j].object;
        if (o && o->parent() == this) return std::size_t(indexOf(o.get())) + 1;
    }
    for (std::size_t j = track + 1; j < tracks_.size(); ++j) {
        const auto& o = tracks_[j].object;
        if (o && o->parent() == this) return std::size_t(indexOf(o.get()));
    }
    return 0;
}

void Clip::runScript(int frame) {
    auto keep = weak_from_this().lock();
    auto timeline = timeline_;  // the art actions stay valid even if a script destroys us
    auto life = lifeToken();
    if (scriptDepth_ >= kMaxScriptDepth) {
        playing_ = false;
        reportError("frame script", "frame scripts keep jumping between frames; the clip stops");
        return;
    }
    ++scriptDepth_;
    if (auto it = scripts_.find(frame); it != scripts_.end()) {
        auto script = it->second;  // the script may replace itself
        if (script) guarded("frame script", script);
    } else if (timeline) {
        auto actions = timeline->actions.find(frame);
        if (actions != timeline->actions.end()) runActions(actions->second);
    }
    if (!life.expired()) --scriptDepth_;
}

void Clip::runActions(const std::vector<FrameAction>& actions) {
    auto life = lifeToken();
    for (const auto& action : actions) {
        if (life.expired()) return;
        switch (action.kind) {
            case FrameAction::Kind::Stop:
                stop();
                break;
            case FrameAction::Kind::GotoAndPlay:
                gotoAndPlay(action.frame);
                break;
            case FrameAction::Kind::GotoAndStop:
                gotoAndStop(action.frame);
                break;
            case FrameAction::Kind::Dispatch:
                dispatch(Event(action.eventName));
                break;
        }
    }
}

}  // namespace rt
