/*
 * Turns actions on display objects into stage input: a hit test finds a point that reaches the
 * object, the press and release go there with a frame after each, and waiting steps the game loop
 * until a condition holds.
 */
#include "StageFinger.h"

#include <gtest/gtest.h>

#include "rt/stage.h"

namespace scene_play {

bool StageFinger::waitFor(const std::function<bool()>& condition, std::int64_t maxMs) {
    const std::int64_t deadline = game_.loop().now() + maxMs;
    // Tested before the first frame, so a condition that already holds costs no game time.
    while (!condition()) {
        if (game_.loop().now() > deadline) return false;
        game_.step();
    }
    return true;
}

bool StageFinger::reaches(rt::Point p, const rt::DisplayObject& o) {
    rt::DisplayObject* hit = game_.stage().objectUnder(p);
    if (hit == &o) return true;
    auto* container = o.as<rt::Container>();
    return container != nullptr && container->contains(hit);
}

std::optional<rt::Point> StageFinger::pointOn(const rt::DisplayObject& o) {
    const rt::Rect box = o.stageBounds();
    const double w = game_.stage().designWidth(), h = game_.stage().designHeight();
    auto inside = [&](rt::Point p) { return p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h; };
    if (inside(box.center()) && reaches(box.center(), o)) return box.center();
    // Gives 8 by 8 points inside the box, none on its edges: a box at x 0 and 90 wide is tried at
    // 10, 20 and so on to 80.
    constexpr int N = 9;
    for (int i = 1; i < N; ++i)
        for (int j = 1; j < N; ++j) {
            const rt::Point p{box.x + box.width * i / N, box.y + box.height * j / N};
            if (inside(p) && reaches(p, o)) return p;
        }
    return std::nullopt;
}

void StageFinger::click(const rt::DisplayObject& o) {
    auto p = pointOn(o);
    ASSERT_TRUE(p) << "a press on \"" << o.name() << "\" reaches nothing of it";
    game_.press(*p);
    game_.step();
    game_.release(*p);
    game_.step();
}

void StageFinger::clickWhenAnswering(const rt::DisplayObject& o, std::int64_t maxMs) {
    ASSERT_TRUE(waitFor([&] { return answers(o); }, maxMs)) << "\"" << o.name() << "\" never answered";
    click(o);
}

}  // namespace scene_play
