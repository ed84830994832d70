/*
 * Checks the easing curves against known values and a second library, then the tweens that a loop
 * runs on a display object's properties. The tween tests start tweens, move the loop's clock to a
 * chosen time and compare the object's values, the tween's state and the log of completion
 * callbacks. Most use linear easing, so an expected value is simply the start plus the elapsed
 * share of the way. The times checked are multiples of 100 ms, which fall on ticks of the default
 * loop, so values are exact there and not those of an earlier tick.
 */
#include <gtest/gtest.h>
#include <tweeny/easing.h>
#include <cstdint>  // before tweeny, whose headers use the fixed-width types without it

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/loop.h"
#include "rt/tween.h"

namespace {

using rt::Ease;
using rt::Prop;
using Log = std::vector<std::string>;

// tweeny's curves serve as an independent reference for ours.
template <class E>
double reference(E, float t) {
    // Only the type of the argument matters, as run is static. The double bounds make the result a
    // double, but the position is a float, hence the looser tolerance where the curves are
    // compared.
    return E::run(t, 0.0, 1.0);
}

TEST(Eases, MatchTheUsualCurves) {
    struct Case {
        const char* name;
        Ease ease;
        double half;
        double (*ref)(float);
        double lowest, highest;  // over the whole curve: the overshoot of the back eases
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. The back
    // extremes are rounded to 0.1, which the 2e-3 tolerance below allows for.
    const std::vector<Case> cases = {
        {"linear", Ease::Linear, 0.5, [](float t) { return reference(tweeny::easing::linear, t); }, 0, 1},
        {"quad in", Ease::QuadIn, 0.25, [](float t) { return reference(tweeny::easing::quadraticIn, t); }, 0,
         1},
        {"quad out", Ease::QuadOut, 0.75, [](float t) { return reference(tweeny::easing::quadraticOut, t); },
         0, 1},
        {"quad in-out", Ease::QuadInOut, 0.5,
         [](float t) { return reference(tweeny::easing::quadraticInOut, t); }, 0, 1},
        {"back in", Ease::BackIn, -0.0876975, [](float t) { return reference(tweeny::easing::backIn, t); },
         -0.1, 1},
        {"back out", Ease::BackOut, 1.0876975, [](float t) { return reference(tweeny::easing::backOut, t); },
         0, 1.1},
        {"back in-out", Ease::BackInOut, 0.5, [](float t) { return reference(tweeny::easing::backInOut, t); },
         -0.1, 1.1},
        {"bounce out", Ease::BounceOut, 0.765625,
         [](float t) { return reference(tweeny::easing::bounceOut, t); }, 0, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_DOUBLE_EQ(rt::applyEase(tc.ease, 0), 0);
        EXPECT_NEAR(rt::applyEase(tc.ease, 0.5), tc.half, 1e-6);
        EXPECT_DOUBLE_EQ(rt::applyEase(tc.ease, 1), 1);
        // Starting from the curve's end values, lo and hi move only when a sample overshoots them.
        double lo = 0, hi = 1;
        for (int i = 0; i <= 1000; ++i) {
            const double t = i / 1000.0;
            const double v = rt::applyEase(tc.ease, t);
            lo = std::min(lo, v), hi = std::max(hi, v);
            if (i % 10 == 0) {
                EXPECT_NEAR(v, tc.ref(float(t)), 1e-5) << "at " << t;
            }
        }
        EXPECT_NEAR(lo, tc.lowest, 2e-3);
        EXPECT_NEAR(hi, tc.highest, 2e-3);
    }
}

class Tweens : public ::testing::Test {
  protected:
    rt::Loop loop;
    std::shared_ptr<rt::Sprite> obj = rt::make<rt::Sprite>();
    Log log;

    // Takes an absolute loop time, so the times in a test must not go backwards.
    void at(std::int64_t ms) { loop.advance(ms - loop.now()); }
    std::function<void()> note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // The name is what the log receives when the tween completes, so the log shows both which
    // tweens completed and in what order.
    rt::TweenOptions linear(std::string name, double delay = 0) {
        return {.delay = delay, .ease = Ease::Linear, .onComplete = note(name)};
    }
};

TEST_F(Tweens, MoveOverSecondsOnTheLoopClock) {
    auto t = loop.tweens().to(*obj, 1, {{Prop::X, 100}, {Prop::Alpha, 0}}, {.onComplete = note("done")});
    at(500);
    // Halfway, the curve gives 1 - 0.5 * 0.5 = 0.75: x is 75 and alpha has fallen from 1 to 0.25.
    EXPECT_DOUBLE_EQ(obj->x(), 75);  // the default curve eases out
    EXPECT_DOUBLE_EQ(obj->alpha(), 0.25);
    EXPECT_TRUE(t->running());
    EXPECT_TRUE(loop.tweens().isTweening(*obj));
    at(2000);
    EXPECT_EQ(obj->x(), 100);
    EXPECT_EQ(log, Log{"done"});
    EXPECT_FALSE(t->running());
    EXPECT_EQ(loop.tweens().running(), 0u);

    // Long tweens keep their time (no 16-bit millisecond counter).
    loop.tweens().to(*obj, 100, {{Prop::Y, 1000}}, {.ease = Ease::Linear});
    // 70,000 ms is past 65,535, the most a 16-bit counter holds; 70 of 100 seconds gives 700.
    at(2000 + 70'000);
    EXPECT_NEAR(obj->y(), 700, 1e-9);
}

TEST_F(Tweens, EveryPropertyReachesItsValue) {
    auto box = rt::make<rt::Shape>();
    box->fillRect({0, 0, 50, 20}, 0);
    box->setScale(0);
    loop.tweens().to(
        *box, 0.3, {{Prop::X, 1}, {Prop::Y, 2}, {Prop::Width, 100}, {Prop::Height, 60}, {Prop::Alpha, 0.5}});
    // A separate object takes the scale tweens, because width and height also work through the
    // scale and would compete for it.
    loop.tweens().to(*obj, 0.3, {{Prop::ScaleX, 3}, {Prop::ScaleY, 4}, {Prop::Rotation, 45}});
    at(300);
    EXPECT_EQ(box->x(), 1);
    EXPECT_EQ(box->y(), 2);
    EXPECT_DOUBLE_EQ(box->scaleX(), 2);  // width and height grow from a scale of 0
    EXPECT_DOUBLE_EQ(box->scaleY(), 3);
    EXPECT_EQ(box->alpha(), 0.5);
    EXPECT_EQ(obj->rotation(), 45);
    EXPECT_EQ(obj->scaleX(), 3);
    EXPECT_EQ(obj->scaleY(), 4);
}

TEST_F(Tweens, DelayedTweensReadTheirStartValuesWhenTheyStart) {
    loop.tweens().to(*obj, 1, {{Prop::X, 100}}, linear("done", 0.5));
    at(300);
    EXPECT_EQ(obj->x(), 0);
    obj->setX(20);
    at(1000);
    // Runs from 500 to 1500, so this is halfway from 20 to 100. A start value read at creation
    // would give 50 instead.
    EXPECT_DOUBLE_EQ(obj->x(), 60);
    at(1500);
    EXPECT_EQ(obj->x(), 100);
    EXPECT_EQ(log, Log{"done"});
}

TEST_F(Tweens, ANewTweenTakesOverOnlyTheSharedProperties) {
    auto older = loop.tweens().to(*obj, 1, {{Prop::X, 100}, {Prop::Y, 100}}, linear("older"));
    auto gone = loop.tweens().to(*obj, 1, {{Prop::Alpha, 0}}, linear("gone"));
    at(500);
    // Starts after a delay, and only then takes x and alpha over.
    auto newer = loop.tweens().to(*obj, 0.5, {{Prop::X, 0}, {Prop::Alpha, 1}}, linear("newer", 0.2));
    at(600);
    // The newer tween is still waiting, so the older ones go on writing: 60 of 100, and alpha down
    // to 0.4.
    EXPECT_DOUBLE_EQ(obj->x(), 60);
    EXPECT_DOUBLE_EQ(obj->alpha(), 0.4);
    at(900);  // newer started at 700 from x 70, alpha 0.3
    // 200 of the newer tween's 500 ms have passed, a share of 0.4.
    EXPECT_DOUBLE_EQ(obj->x(), 70 - 70 * 0.4);
    EXPECT_DOUBLE_EQ(obj->y(), 90);  // still the older one's
    // It loses alpha, its only property, and so ends; the older one lives on through y.
    EXPECT_FALSE(gone->running());
    at(1000);
    EXPECT_EQ(obj->y(), 100);
    EXPECT_EQ(log, Log{"older"});  // it still completes; "gone" lost everything and never will
    at(1200);
    EXPECT_EQ(obj->x(), 0);
    EXPECT_EQ(obj->alpha(), 1);
    EXPECT_EQ(log, (Log{"older", "newer"}));
}

TEST_F(Tweens, SideBySideTweensLeaveOthersAlone) {
    loop.tweens().to(*obj, 1, {{Prop::X, 100}}, linear("first"));
    auto opts = linear("second");
    opts.sideBySide = true;
    loop.tweens().to(*obj, 0.5, {{Prop::X, -100}}, opts);
    at(300);
    // The first tween alone would give 30; the second covers 0.6 of the way from 0 to -100.
    EXPECT_DOUBLE_EQ(obj->x(), -60);  // both write x; the one started later writes last
    at(500);
    EXPECT_EQ(obj->x(), -100);
    at(1000);
    // Once the second has ended at -100, the first is the only writer and still reaches its own
    // end.
    EXPECT_EQ(obj->x(), 100);
    EXPECT_EQ(log, (Log{"second", "first"}));
}

TEST_F(Tweens, StoppingTweensOfAnObject) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        rt::Loop local;
        auto target = rt::make<rt::Sprite>();
        auto bystander = rt::make<rt::Sprite>();
        log.clear();
        local.tweens().to(*target, 1, {{Prop::X, 100}}, linear("x"));
        local.tweens().to(*target, 1, {{Prop::Alpha, 0}}, linear("alpha", 2));  // still waiting
        local.tweens().to(*bystander, 1, {{Prop::X, 10}}, linear("bystander"));
        local.advance(500);
        // Reaches the waiting alpha tween as well. With complete set, both jump to their end
        // values and call back; otherwise x stays at 50, alpha at 1, and nothing is logged.
        rt::stopTweensOf(*target, complete);
        EXPECT_FALSE(local.tweens().isTweening(*target));
        EXPECT_EQ(target->x(), complete ? 100 : 50);
        EXPECT_EQ(target->alpha(), complete ? 0 : 1);
        EXPECT_EQ(log, complete ? (Log{"x", "alpha"}) : Log{});
        local.advance(5000);
        EXPECT_EQ(target->x(), complete ? 100 : 50);
        EXPECT_EQ(bystander->x(), 10);
        EXPECT_EQ(log.back(), "bystander");
    }
    // A tween stopped by its handle keeps its values and never completes.
    auto t = loop.tweens().to(*obj, 1, {{Prop::X, 100}}, linear("stopped"));
    at(300);
    t->stop();
    at(2000);
    EXPECT_EQ(obj->x(), 30);
    // These entries are left from the loop's last round, the completing one; the stopped tween
    // added none.
    EXPECT_EQ(log, (Log{"x", "alpha", "bystander"}));
}

TEST_F(Tweens, TweensEndingOnOneTickCompleteInStartOrder) {
    auto a = rt::make<rt::Sprite>(), b = rt::make<rt::Sprite>(), c = rt::make<rt::Sprite>();
    // This tween, b and a all end at 1000, by different sums of delay and duration. The callback
    // then stops one of them and starts a new one while completions are still being handed out.
    loop.tweens().to(*c, 1, {{Prop::X, 1}}, {.onComplete = [&] {
        log.push_back("c");
        rt::stopTweensOf(*b);  // b ends on this tick too: no callback
        loop.tweens().to(*c, 0.1, {{Prop::X, 5}}, linear("c again"));
    }});
    loop.tweens().to(*b, 0.5, {{Prop::X, 1}}, linear("b", 0.5));
    loop.tweens().to(*a, 0.9, {{Prop::X, 1}}, linear("a", 0.1));
    auto d = rt::make<rt::Sprite>();
    loop.tweens().to(*d, 0.99, {{Prop::X, 1}}, linear("d"));  // its end falls between the last two ticks
    at(1000);
    // The order is that of the calls to to(), not of the end times: d was due at 990 yet comes
    // last.
    EXPECT_EQ(log, (Log{"c", "a", "d"}));
    // Although stopped before its callback, b has its end value: the tick writes the values before
    // c's callback runs.
    EXPECT_EQ(b->x(), 1);
    at(1100);
    EXPECT_EQ(c->x(), 5);
    EXPECT_EQ(log.back(), "c again");
}

TEST_F(Tweens, EndSilentlyWhenTheObjectIsGone) {
    auto t = loop.tweens().to(*obj, 1, {{Prop::X, 100}}, linear("never"));
    at(300);
    // Drops the only owner in the test. The tween does not keep its object alive, and ends without
    // calling back.
    obj.reset();
    at(2000);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(t->running());
    EXPECT_EQ(loop.tweens().running(), 0u);
    // A sprite on the stack has no shared owner, so the tween is refused with an exception.
    rt::Sprite notShared;
    EXPECT_THROW(loop.tweens().to(notShared, 1, {{Prop::X, 1}}), std::invalid_argument);
}

TEST_F(Tweens, RestartWaitsForTheDelayAgainAndRereadsStartValues) {
    auto t = loop.tweens().to(*obj, 0.3, {{Prop::X, 100}}, linear("done", 0.2));
    at(500);
    EXPECT_EQ(obj->x(), 100);
    // Waits 200 ms from here and runs from 700 to 1000, so the setX below still comes before the
    // start value is read.
    t->restart();
    at(600);
    EXPECT_TRUE(t->waiting());
    obj->setX(40);
    at(700);  // starts from 40
    EXPECT_EQ(obj->x(), 40);
    at(900);
    EXPECT_DOUBLE_EQ(obj->x(), 40 + 60 * 2.0 / 3.0);
    at(1000);
    EXPECT_EQ(obj->x(), 100);
    EXPECT_EQ(log, (Log{"done", "done"}));

    // Restarting from the callback runs it round again.
    int rounds = 0;
    // Declared ahead so that the callback can refer to it; it is assigned before the loop moves on
    // and the callback can run.
    std::shared_ptr<rt::Tween> again;
    again = loop.tweens().to(*obj, 0.1, {{Prop::Y, 1}}, {.onComplete = [&] {
        if (++rounds < 3) again->restart();
    }});
    at(2000);
    EXPECT_EQ(rounds, 3);
    again.reset();
}

}  // namespace
