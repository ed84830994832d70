/*
 * Turns scripted gestures into presses, moves and releases on the headless app, while game time
 * passes through meter_.step(). A gesture first polls pointOn, by way of reachablePoint and
 * waitFor, until a hit test somewhere in the target's box lands on the target or inside it. The
 * press and the release then use that one point, even if the target has moved since. On a timeout
 * waitFor throws RoadStopped before anything is pressed.
 */
#include "Finger.h"

#include <cmath>
#include <numbers>

#include "rt/stage.h"

namespace road {

// The root's own name is not compared. A child is tested before its descendants, and its whole
// subtree is searched before its next sibling.
rt::DisplayObject* findNamed(const rt::DisplayObject& root, const std::string& name) {
    const auto* container = root.as<rt::Container>();
    if (!container) return nullptr;
    for (const auto& child : container->children()) {
        if (child->name() == name) return child.get();
        if (auto* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

rt::DisplayObject& need(const rt::DisplayObject* root, const std::string& name) {
    rt::DisplayObject* found = root ? findNamed(*root, name) : nullptr;
    if (!found) throw RoadStopped("\"" + name + "\" is not there");
    return *found;
}

void Finger::frames(int n) {
    for (int i = 0; i < n; ++i) meter_.step();
}

void Finger::wait(std::int64_t ms) {
    rt::Loop& loop = app_.loop();
    // With frames due 30, 60 and 90 ms from now, a wait of 70 steps twice and leaves the third
    // frame pending.
    const std::int64_t until = loop.now() + ms;
    while (loop.nextFrameTime() <= until) meter_.step();
    // The rest of the time, short of the next frame, passes without a tick.
    if (loop.now() < until) loop.advance(until - loop.now());
}

void Finger::waitFor(const std::function<bool()>& condition, const std::string& what, std::int64_t maxMs) {
    const std::int64_t until = now() + maxMs;
    // The condition is tested before the limit, so one that already holds costs no frame, and one
    // met by the last step still counts.
    while (!condition()) {
        if (now() > until)
            throw RoadStopped(what + " did not happen within " + std::to_string(maxMs) + " ms");
        meter_.step();
    }
}

bool Finger::reaches(rt::Point p, const rt::DisplayObject& o) {
    rt::DisplayObject* hit = app_.stage().objectUnder(p);
    if (hit == &o) return true;
    const auto* container = o.as<rt::Container>();
    return container != nullptr && container->contains(hit);
}

std::optional<rt::Point> Finger::pointOn(const rt::DisplayObject& o) {
    if (o.stage() == nullptr) return std::nullopt;
    const rt::Rect box = o.stageBounds();
    const rt::Stage& s = app_.stage();
    auto inside = [&](rt::Point p) {
        return p.x >= 0 && p.x <= s.designWidth() && p.y >= 0 && p.y <= s.designHeight();
    };
    if (inside(box.center()) && reaches(box.center(), o)) return box.center();
    // Nearest the centre: a button that shrinks while pressed still lies under the finger when
    // it lets go, even with its edge under something else (the banner).
    constexpr int N = 12;
    std::optional<rt::Point> best;
    double bestDistance = 0;
    for (int i = 1; i < N; ++i)
        for (int j = 1; j < N; ++j) {
            // Both indices run from 1 to 11, so the box's edges are not tried: a box 120 wide is
            // probed at 10, 20, up to 110.
            const rt::Point p{box.x + box.width * i / N, box.y + box.height * j / N};
            const double dx = p.x - box.center().x, dy = p.y - box.center().y;
            const double distance = dx * dx + dy * dy;
            // The cheap tests come first, so the hit test runs just for points that would improve
            // on the best.
            if ((!best || distance < bestDistance) && inside(p) && reaches(p, o)) {
                best = p;
                bestDistance = distance;
            }
        }
    return best;
}

rt::Point Finger::reachablePoint(const rt::DisplayObject& o, std::int64_t maxMs) {
    std::optional<rt::Point> p;
    // The lambda stores the point it finds in p; since waitFor returns normally only once p holds
    // a value, the dereference below is valid.
    waitFor([&] { return (p = pointOn(o)).has_value(); }, "a press reaching \"" + o.name() + "\"", maxMs);
    return *p;
}

void Finger::click(const rt::DisplayObject& o, std::int64_t maxMs) {
    const rt::Point p = reachablePoint(o, maxMs);
    press(p);
    frames(1);
    release(p);
    frames(1);
}

void Finger::tap(const rt::DisplayObject& o, std::int64_t maxMs) {
    const rt::Point p = reachablePoint(o, maxMs);
    press(p);
    release(p);
}

void Finger::circle(const rt::DisplayObject& o, double radius, int frameCount) {
    const rt::Point start = reachablePoint(o, PATIENCE_MS);
    press(start);
    frames(1);
    for (int i = 1; i <= frameCount; ++i) {
        // Round the circle every two seconds, starting and ending at the point taken.
        const double a = 2 * std::numbers::pi * i / 60.0;
        // The start is a point on the circle, not its centre: frame 15 is offset by (radius,
        // radius), frame 30 by (0, 2 * radius), and frame 60 is back at the start.
        move({start.x + radius * std::sin(a), start.y + radius * (1 - std::cos(a))});
        frames(1);
    }
    release(start);
    frames(1);
}

}  // namespace road
