/*
 * Steps a loop and checks which frame clips land on, in what order their scripts and events run,
 * and which children their timelines place. The base fixture holds the loop and builds small
 * timelines; a test makes clips from them, steps the loop and compares what it recorded. Clips
 * advance without being handed to the loop or put on a stage, so some tests also watch the size of
 * the shared registry of clips. A derived fixture supplies a three-track timeline for the tests on
 * children, where the same object must come and go with its spans.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/clip.h"
#include "rt/frame_registry.h"
#include "rt/loop.h"
#include "rt/stage.h"

namespace {

using rt::Clip;
using rt::FrameAction;
using rt::Timeline;

class Clips : public ::testing::Test {
  protected:
    // A fixture member outlives the locals of a test body, so the clips a test holds are gone
    // before the loop is.
    rt::Loop loop;

    void ticks(int n) {
        for (int i = 0; i < n; ++i) loop.step();
    }
    // Labels sit on frames 1, 3 and the last, whatever the count: with five frames "middle" covers
    // 3 and 4, while with three frames "middle" and "end" share frame 3.
    static std::shared_ptr<Timeline> frames(int count, std::map<int, std::vector<FrameAction>> actions = {}) {
        auto t = std::make_shared<Timeline>();
        t->frameCount = count;
        t->actions = std::move(actions);
        t->labels = {{"intro", 1}, {"middle", 3}, {"end", count}};
        return t;
    }
    static std::vector<std::string> childNames(const rt::Container& c) {
        std::vector<std::string> names;
        for (auto& child : c.children()) names.push_back(child->name());
        return names;
    }
};

TEST_F(Clips, PlaysByItselfAndWrapsOnAndOffTheStage) {
    rt::Stage stage(800, 600);
    auto offStage = rt::make<Clip>(frames(4));
    auto hidden = rt::make<Clip>(frames(4));
    hidden->setVisible(false);
    stage.addChild(hidden);
    auto oneFrame = rt::make<Clip>();
    EXPECT_EQ(oneFrame->totalFrames(), 1);

    std::vector<int> seen;
    // A new clip stands on frame 1 and the first step already moves it, so six steps over four
    // frames give 2, 3, 4, then the wrap to 1, 2, 3.
    for (int i = 0; i < 6; ++i) {
        loop.step();
        seen.push_back(offStage->currentFrame());
        EXPECT_EQ(hidden->currentFrame(), offStage->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(oneFrame->currentFrame(), 1);

    // Stopping holds the clip on frame 3 through three steps, and play resumes from there, so the
    // next step gives 4 and not a restart.
    offStage->stop();
    ticks(3);
    EXPECT_EQ(offStage->currentFrame(), 3);
    offStage->play();
    ticks(1);
    EXPECT_EQ(offStage->currentFrame(), 4);
}

// The frame event of a tick sees the frame just entered, before that frame's script runs; frame 1's
// script, owed since the clip was made, runs on the first tick before the play head moves on.
TEST_F(Clips, FrameEventComesBeforeTheEnteredFramesScript) {
    auto clip = rt::make<Clip>(frames(3));
    std::vector<std::string> log;
    clip->on(rt::events::ENTER_FRAME,
             [&](rt::Event&) { log.push_back("event@" + std::to_string(clip->currentFrame())); });
    // The script set here for frame 3 is replaced just below, so one run of that frame logs
    // "script3" once.
    for (int f = 1; f <= 3; ++f)
        clip->setFrameScript(f, [&log, f] { log.push_back("script" + std::to_string(f)); });
    // The last frame stops the clip, as a cleaning spot does: its progress event goes out first.
    clip->setFrameScript(3, [&] {
        log.push_back("script3");
        clip->stop();
    });
    // The third tick logs "event@3" again with no script after it: a stopped clip still gets its
    // frame event, but it enters no frame.
    ticks(3);
    EXPECT_EQ(log,
              (std::vector<std::string>{"script1", "event@2", "script2", "event@3", "script3", "event@3"}));
}

TEST_F(Clips, GotosEnterTheFrameAndRunItsScriptAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Clip&)> go;
        int frame;
        bool playing;
    };
    const std::vector<Case> cases = {
        {"stop at 3", [](Clip& c) { c.gotoAndStop(3); }, 3, false},
        {"play from 2", [](Clip& c) { c.gotoAndPlay(2); }, 2, true},
        {"label", [](Clip& c) { c.gotoAndStop("middle"); }, 3, false},
        {"play from label", [](Clip& c) { c.gotoAndPlay("end"); }, 5, true},
        {"below 1 clamps", [](Clip& c) { c.gotoAndStop(-4); }, 1, false},
        {"past the end clamps", [](Clip& c) { c.gotoAndPlay(99); }, 5, true},
        {"next", [](Clip& c) { c.nextFrame(); }, 2, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // A fresh clip still owes frame 1's script. The check for exactly one run shows that a
        // goto to another frame drops that debt, and that a goto clamped to frame 1 does not run
        // the script twice.
        auto clip = rt::make<Clip>(frames(5));
        std::vector<int> ran;
        for (int f = 1; f <= 5; ++f) clip->setFrameScript(f, [&ran, f] { ran.push_back(f); });
        tc.go(*clip);
        EXPECT_EQ(clip->currentFrame(), tc.frame);
        EXPECT_EQ(clip->isPlaying(), tc.playing);
        EXPECT_EQ(ran, std::vector<int>{tc.frame});
        // A playing clip enters one more frame here and adds one run, for example 5 then the wrap
        // to 1; a stopped one adds none.
        loop.step();  // the script already ran and is not run again
        EXPECT_EQ(ran.front(), tc.frame);
        EXPECT_EQ(ran.size(), tc.playing ? 2u : 1u);
    }
    auto clip = rt::make<Clip>(frames(5));
    EXPECT_THROW(clip->gotoAndStop("nowhere"), std::invalid_argument);
    // Frame 4 has no label of its own, so the current label is the nearest one at or before it,
    // "middle" on frame 3.
    clip->gotoAndStop(4);
    EXPECT_EQ(clip->currentLabel(), "middle");
}

// What the art's own frame actions do to playback, and how a frame script replaces them.
TEST_F(Clips, ArtActionsAndScriptsThatReplaceThem) {
    struct Case {
        const char* what;
        std::map<int, std::vector<FrameAction>> actions;
        std::map<int, bool> replaced;  // frame -> replace with a script (true) or with nothing (false)
        std::vector<int> framesAfterEachTick;
    };
    // A goto in the art is followed within the same tick. With the jump from 4 to 2, the third
    // step enters 4 and ends on 2, so frame 4 never shows up in the list.
    const std::vector<Case> cases = {
        {"plain loop", {}, {}, {2, 3, 4, 5, 1, 2}},
        {"stop", {{3, {FrameAction::stop()}}}, {}, {2, 3, 3, 3}},
        {"goto and play", {{4, {FrameAction::gotoAndPlay(2)}}}, {}, {2, 3, 2, 3, 2}},
        {"goto and stop", {{2, {FrameAction::gotoAndStop(5)}}}, {}, {5, 5, 5}},
        {"stop replaced by a script", {{3, {FrameAction::stop()}}}, {{3, true}}, {2, 3, 4, 5}},
        {"stop replaced by nothing", {{3, {FrameAction::stop()}}}, {{3, false}}, {2, 3, 4, 5}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        auto clip = rt::make<Clip>(frames(5, tc.actions));
        int scriptRuns = 0;
        // Passing a null function also removes the art's action: in the last case the clip runs on
        // through frame 3 instead of stopping there.
        for (auto [frame, withScript] : tc.replaced)
            clip->setFrameScript(frame, withScript ? std::function<void()>([&] { ++scriptRuns; }) : nullptr);
        std::vector<int> seen;
        for (std::size_t i = 0; i < tc.framesAfterEachTick.size(); ++i) {
            loop.step();
            seen.push_back(clip->currentFrame());
        }
        EXPECT_EQ(seen, tc.framesAfterEachTick);
        // Four steps pass frame 3 once, so a real script there runs once. The count check comes
        // first because at() throws for the cases that replace nothing.
        EXPECT_EQ(scriptRuns, tc.replaced.count(3) && tc.replaced.at(3) ? 1 : 0);
    }
}

TEST_F(Clips, DispatchActionSendsAPlainEventOnTheClip) {
    rt::Sprite parent;
    // The two actions run in the order listed: the event goes out, then the clip stops on frame 2,
    // so the third tick does not send it again.
    auto clip = rt::make<Clip>(frames(3, {{2, {FrameAction::dispatch("ding"), FrameAction::stop()}}}));
    parent.addChild(clip);
    int onClip = 0, onParent = 0;
    clip->on("ding", [&](rt::Event& e) {
        EXPECT_EQ(e.target(), clip.get());
        ++onClip;
    });
    parent.on("ding", [&](rt::Event&) { ++onParent; });
    ticks(3);
    EXPECT_EQ(onClip, 1);
    EXPECT_EQ(onParent, 0);  // does not bubble
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(Clips, ArtThatJumpsBackAndForthForEverIsStopped) {
    auto clip =
        rt::make<Clip>(frames(3, {{2, {FrameAction::gotoAndPlay(3)}}, {3, {FrameAction::gotoAndPlay(2)}}}));
    std::vector<std::string> errors;
    // Frames 2 and 3 send the play head to each other inside one tick, so without a limit the step
    // would not return. The sink holds a reference to the local list and is taken off right after
    // the step.
    rt::setErrorSink([&](const std::string&, const std::string& m) { errors.push_back(m); });
    loop.step();
    rt::setErrorSink(nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(clip->isPlaying());
}

// A clip whose building throws gets no destructor: it must never have been registered to play,
// or the next tick would reach freed memory. A timeline child made before the throw goes too.
TEST_F(Clips, AClipWhoseBuildingThrowsLeavesNothingToPlay) {
    class RefusingClip : public Clip {
      public:
        // The Clip base is complete when this throws, so its destructor does run, though the
        // derived one does not. With the broken art the throw comes out of Clip's own constructor,
        // and then neither runs.
        RefusingClip() : Clip(frames(3)) { throw std::runtime_error("refused"); }
    };
    auto brokenArt = frames(3);
    rt::TimelineTrack made, broken;
    made.make = [] { return rt::make<Clip>(frames(2)); };
    broken.make = []() -> std::shared_ptr<rt::DisplayObject> { throw std::runtime_error("refused"); };
    // The good track comes first, so a two-frame child clip already exists when the second track
    // throws; it has to leave the registry as well.
    brokenArt->tracks = {made, broken};
    const struct {
        const char* title;
        std::function<void()> build;
    } cases[] = {
        {"a timeline child cannot be made", [&] { rt::make<Clip>(brokenArt); }},
        {"the clip class's own constructor throws", [] { rt::make<RefusingClip>(); }},
        {"on the stack", [&] { Clip onStack(brokenArt); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t before = rt::detail::clipsToReach().size();
        EXPECT_THROW(c.build(), std::runtime_error);
        // An unchanged count shows that neither the failed clip nor its child stayed registered;
        // the ticks after it would reach a leftover entry.
        EXPECT_EQ(rt::detail::clipsToReach().size(), before);
        ticks(2);
    }
}

// Nothing needs to be in a shared_ptr to play: a stage on the stack hears the frame event, and
// a clip on the stack moves, until it is gone.
TEST_F(Clips, AStageAndAClipOnTheStackPlayLikeSharedOnes) {
    rt::Stage stage(800, 600);
    int stageFrames = 0;
    stage.on(rt::events::ENTER_FRAME, [&](rt::Event&) { ++stageFrames; });
    // The optional lets the test destroy a stack clip halfway through, with the loop and stage
    // still in use.
    std::optional<Clip> clip(std::in_place, frames(4));
    ticks(2);
    EXPECT_EQ(stageFrames, 2);
    EXPECT_EQ(clip->currentFrame(), 3);
    const std::size_t playing = rt::detail::clipsToReach().size();
    clip.reset();
    // Destroying the clip takes exactly its own entry out, and the later tick still reaches the
    // stage.
    EXPECT_EQ(rt::detail::clipsToReach().size(), playing - 1);
    ticks(1);
    EXPECT_EQ(stageFrames, 3);
}

// Tracks: "back" on 1-4, "star" on 2-3 and again on 5, "front" on every frame.
class TimelineChildren : public Clips {
  protected:
    int starsMade = 0;
    // The factories capture this fixture to count stars, so the timeline must not be used after
    // the fixture is gone.
    std::shared_ptr<Timeline> art() {
        auto t = std::make_shared<Timeline>();
        t->frameCount = 5;
        auto track = [&](const char* name, std::vector<rt::TimelineTrack::Span> spans) {
            rt::TimelineTrack tr;
            tr.name = name;
            // The name is copied into the factory, which is kept in the track and called after
            // this helper has returned.
            tr.make = [this, n = std::string(name)] {
                if (n == "star") ++starsMade;
                return rt::make<rt::Sprite>();
            };
            tr.spans = std::move(spans);
            t->tracks.push_back(std::move(tr));
        };
        rt::Placement left{.x = 0}, right{.x = 100}, there{.x = 10, .y = 20, .alpha = 0.5};
        track("back", {{1, 4, there, {}, false}});
        track("star", {{2, 3, there, {}, false}, {5, 5, left, {}, false}});
        // The front moves evenly from x 0 on frame 1 to x 100 on frame 5, which puts it at 50 on
        // frame 3.
        track("front", {{1, 5, left, right, true, rt::Ease::Linear}});
        return t;
    }
};

TEST_F(TimelineChildren, OneObjectPerTrackInTrackOrderBelowCodeChildren) {
    rt::Stage stage(800, 600);
    auto clip = rt::make<Clip>(art());
    stage.addChild(clip);
    auto code = rt::make<rt::Sprite>();
    code->setName("code");
    clip->addChild(code);
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"back", "front", "code"}));

    EXPECT_EQ(clip->childByName("star"), nullptr);
    std::vector<std::vector<std::string>> orders;
    std::vector<rt::DisplayObject*> stars;
    // The five steps land on frames 2, 3, 4, 5 and 1. When the star returns on frame 5 it goes
    // back below the front, in its track's place, and not on top.
    for (int i = 0; i < 5; ++i) {
        loop.step();
        orders.push_back(childNames(*clip));
        stars.push_back(clip->childByName("star"));
    }
    using Names = std::vector<std::string>;
    EXPECT_EQ(orders, (std::vector<Names>{{"back", "star", "front", "code"},
                                          {"back", "star", "front", "code"},
                                          {"back", "front", "code"},
                                          {"star", "front", "code"},
                                          {"back", "front", "code"}}));
    // The star has two spans but is made once: the object seen on frames 2 and 3 is the one that
    // returns on frame 5.
    EXPECT_EQ(starsMade, 1);
    EXPECT_NE(stars[0], nullptr);
    EXPECT_EQ(stars[0], stars[1]);
    EXPECT_EQ(stars[0], stars[3]);
}

TEST_F(TimelineChildren, ChildrenComeAndGoThroughTheStageEvents) {
    rt::Stage stage(800, 600);
    auto clip = rt::make<Clip>(art());
    stage.addChild(clip);
    loop.step();  // frame 2: the star arrives
    auto* star = clip->childByName("star");
    ASSERT_NE(star, nullptr);
    std::vector<std::string> log;
    // The listeners are set on the first visit and still hear the return, which works because the
    // clip keeps the same star while it is off the stage.
    star->on(rt::events::REMOVED_FROM_STAGE, [&](rt::Event&) { log.push_back("left"); });
    star->on(rt::events::ADDED_TO_STAGE, [&](rt::Event&) { log.push_back("came"); });
    ticks(3);  // frames 3, 4 (gone), 5 (back)
    EXPECT_EQ(log, (std::vector<std::string>{"left", "came"}));
    EXPECT_EQ(star->stage(), &stage);
}

TEST_F(TimelineChildren, PlacementIsWrittenUntilCodeTakesTheChildOver) {
    auto clip = rt::make<Clip>(art());
    auto* back = clip->childByName("back");
    auto* front = clip->childByName("front");
    EXPECT_EQ(back->x(), 10);
    EXPECT_EQ(back->y(), 20);
    EXPECT_EQ(back->alpha(), 0.5);
    ticks(2);  // frame 3 of the tweened span 1..5
    EXPECT_DOUBLE_EQ(front->x(), 50);

    // Setting one property hands over the whole placement: the tween would put the front at 75 on
    // frame 4, yet its x stays at 50 though only its scale was set.
    front->setScaleX(2);  // code takes the front over
    back->setX(-5);       // and the back
    ticks(1);             // frame 4
    EXPECT_EQ(front->x(), 50);
    EXPECT_EQ(front->scaleX(), 2);
    // Entering the spans anew would write x 10 to the back and 0 to the front, so -5 and 50 show
    // that the takeover outlasts the wrap.
    ticks(2);  // frame 1 again: the spans are entered anew, the taken-over children stay put
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(back->x(), -5);
    EXPECT_EQ(front->x(), 50);

    // A child the clip still drives is placed again when its span is entered anew.
    auto other = rt::make<Clip>(art());
    // A goto places the children at once, so the star can be fetched without a step.
    auto* star = [&] {
        other->gotoAndStop(2);
        return other->childByName("star");
    }();
    EXPECT_EQ(star->x(), 10);
    // The second span starts at x 0, so the untouched star moves there from 10.
    other->gotoAndStop(5);
    EXPECT_EQ(star->x(), 0);
}

}  // namespace
