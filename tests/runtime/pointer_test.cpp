/*
 * Feeds points straight into a Stage and checks what lies under a point, which events come out and
 * where a dragged object ends up. The picking tests build their own stage and ask for the name
 * under a point. The Pointer fixture keeps one stage with two boxes and a log of "type:name"
 * strings in the order the events reach the stage; Drag extends it with a tool inside a scaled
 * parent. Since the log is filled by listeners on the stage, an event aimed at an object that has
 * left the stage does not show there. A drag is separate from the press: it goes on after the
 * release until stopDrag or another startDrag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rt/clip.h"
#include "rt/display.h"
#include "rt/loop.h"
#include "rt/stage.h"
#include "rt/tween.h"
#include "runtime/scene_helpers.h"

namespace {

using rt::DisplayObject;
using rt::make;
using rt::Point;
using rt::PointerEvent;
using rt::Sprite;
using rt::Stage;
namespace ev = rt::events;
using scene::box;
using scene::nameUnder;
using scene::sprite;

using Names = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Picking: every scene has "under", a 100 × 100 box at the origin, below what the case adds.

TEST(Picking, InnermostInteractiveVisibleObjectWhoseDrawingCoversThePoint) {
    // The point is in stage coordinates, and the wanted value is the name of the object picked
    // there.
    struct Case {
        const char* what;
        std::function<void(Stage&)> build;
        Point at;
        const char* want;
    };
    const Case cases[] = {
        {"nothing there: the stage", [](Stage&) {}, {150, 150}, "stage"},
        {"a shape goes to its container", [](Stage&) {}, {50, 50}, "under"},
        {"the top sibling wins", [](Stage& s) { s.addChild(box("top", 40, 40, 20, 20)); }, {50, 50}, "top"},
        {"innermost container",
         [](Stage& s) {
             // The inner box spans 10 to 20 both ways, so (15, 15) lies in "under", "outer" and
             // "inner" at once and the deepest one must win.
             auto outer = s.add(box("outer", 0, 0, 100, 100));
             outer->addChild(box("inner", 10, 10, 10, 10));
         },
         {15, 15},
         "inner"},
        {"alpha 0 still takes taps",
         [](Stage& s) { s.add(box("clear", 0, 0, 100, 100))->setAlpha(0); },
         {50, 50},
         "clear"},
        {"hidden objects are not hit",
         [](Stage& s) { s.add(box("hidden", 0, 0, 100, 100))->setVisible(false); },
         {50, 50},
         "under"},
        {"nor anything inside them",
         [](Stage& s) {
             // The child keeps its own visible flag; the parent's flag alone has to rule it out.
             auto hidden = s.add(sprite("hidden"));
             hidden->addChild(box("child", 0, 0, 100, 100));
             hidden->setVisible(false);
         },
         {50, 50},
         "under"},
        {"drawn content, not the box",
         [](Stage& s) {
             // The ellipse has its centre at (50, 50) and a radius of 50. The point (3, 3) is
             // about 66 away from that centre, so it is inside the bounding box but outside the
             // drawing.
             auto round = s.add(sprite("round"));
             auto disc = make<rt::Shape>();
             disc->fillEllipse({0, 0, 100, 100}, 0);
             round->addChild(disc);
         },
         {3, 3},
         "under"},
        {"takesPointer false lets its own drawing through",
         [](Stage& s) { s.add(box("glass", 0, 0, 100, 100))->setTakesPointer(false); },
         {50, 50},
         "under"},
        {"but its children still take the pointer",
         [](Stage& s) {
             auto glass = s.add(sprite("glass"));
             glass->setTakesPointer(false);
             glass->addChild(box("pane", 0, 0, 100, 100));
         },
         {50, 50},
         "pane"},
        {"a shape that does not take the pointer gives its container nothing",
         [](Stage& s) {
             // Here the flag is on the shape and not on the sprite: a shape that declines the
             // pointer must not pass the hit up to its container.
             auto holder = s.add(sprite("holder"));
             holder->add(scene::rectShape({0, 0, 100, 100}))->setTakesPointer(false);
         },
         {50, 50},
         "under"},
        {"childrenTakePointer false takes its subtree's hits itself",
         [](Stage& s) {
             auto badge = s.add(sprite("badge"));
             badge->setChildrenTakePointer(false);
             badge->addChild(box("part", 0, 0, 100, 100));
         },
         {50, 50},
         "badge"},
        {"and with takesPointer false lets them all through",
         [](Stage& s) {
             // With only the first flag the sprite would take its children's hits, as "badge"
             // does; with the second it declines those too, so the hit falls through to the box
             // beneath.
             auto flash = s.add(sprite("flash"));
             flash->setChildrenTakePointer(false);
             flash->setTakesPointer(false);
             flash->addChild(box("part", 0, 0, 100, 100));
         },
         {50, 50},
         "under"},
        {"hits inside a mask reach the content",
         [](Stage& s) {
             // The mask is added as a child of the sprite it masks, and the same object is then
             // given to setMask. It covers 0 to 30 both ways, so (20, 20) is inside it and the hit
             // goes to the content, not to the mask.
             auto masked = s.add(sprite("masked"));
             masked->addChild(box("content", 0, 0, 100, 100));
             masked->setMask(masked->add(scene::rectShape({0, 0, 30, 30})));
         },
         {20, 20},
         "content"},
        {"hits outside a mask go beneath",
         [](Stage& s) {
             auto masked = s.add(sprite("masked"));
             masked->addChild(box("content", 0, 0, 100, 100));
             masked->setMask(masked->add(scene::rectShape({0, 0, 30, 30})));
         },
         {50, 50},
         "under"},
        {"the mask itself is never hit",
         [](Stage& s) {
             // The content ends at 10 and the mask covers (50, 50), so the mask is the only part
             // of this sprite that could be hit there.
             auto masked = s.add(sprite("masked"));
             masked->addChild(box("content", 0, 0, 10, 10));
             masked->setMask(masked->add(box("mask", 0, 0, 100, 100)));
         },
         {50, 50},
         "under"},
        {"a text field is a target",
         [](Stage& s) {
             // No text is set, so the hit can come only from the field's box, 100 wide and 20
             // high.
             auto label = s.add(make<rt::TextField>());
             label->setName("label");
             label->box = {0, 0, 100, 20};
         },
         {50, 10},
         "label"},
        {"scaled to nothing is not hit",
         [](Stage& s) { s.add(box("flat", 0, 0, 100, 100))->setScaleY(0); },
         {50, 0},
         "under"},
        {"transforms of the parents count",
         [](Stage& s) {
             // The parent's offset and scale put "tiny" at 200 + 4 × 10 = 240 to 260 across and 40
             // to 60 down, with (250, 50) in its middle.
             auto zoom = s.add(sprite("zoom", 200, 0));
             zoom->setScale(4);
             zoom->addChild(box("tiny", 10, 10, 5, 5));
         },
         {250, 50},
         "tiny"},
    };
    for (auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        // A new stage for each case, so nothing one case builds can be hit in the next. The case
        // builds after "under" is added, which puts its objects on top.
        auto stage = make<Stage>(800, 600);
        stage->addChild(box("under", 0, 0, 100, 100));
        cs.build(*stage);
        EXPECT_EQ(nameUnder(*stage, cs.at), cs.want);
    }
}

TEST(Picking, BitmapPixelsDecide) {
    auto stage = make<Stage>(800, 600);
    stage->addChild(box("under", 0, 0, 100, 100));
    // Two pixels side by side, both opaque at first. At scale 50 the left one covers 0 to 50
    // across and the right one 50 to 100, so x = 25 and x = 75 fall in the middle of each.
    auto img = std::make_shared<rt::Image>(2, 1, 0xff336699u);
    img->pixels[1] = 0;  // right half transparent
    auto pic = stage->add(sprite("pic"));
    pic->setScale(50);
    pic->addChild(make<rt::Bitmap>(img));
    EXPECT_EQ(nameUnder(*stage, {25, 25}), "pic");
    EXPECT_EQ(nameUnder(*stage, {75, 25}), "under");
}

// ---------------------------------------------------------------------------------------------
// Press, release, click

class Pointer : public ::testing::Test {
  protected:
    std::shared_ptr<Stage> stage = make<Stage>(800, 600);
    // The fixture owns both boxes as well as the stage, so a test can take one off the stage
    // without destroying it.
    std::shared_ptr<Sprite> a = box("a", 0, 0, 100, 100), b = box("b", 200, 0, 100, 100);
    Names log;

    static constexpr Point onA{50, 50}, onB{250, 50}, onNothing{500, 500};

    void SetUp() override {
        stage->setName("stage");
        stage->addChild(a);
        stage->addChild(b);
        // Every pointer event bubbles to the stage; note the target and type there.
        for (const char* type : {ev::PRESS, ev::RELEASE, ev::CLICK})
            stage->on(type, [this, type](rt::Event& e) {
                // The target is the object the event was sent to, not the stage this listener sits
                // on. The cast relies on pointer events being sent to display objects only.
                log.push_back(std::string(type) + ":" + static_cast<DisplayObject*>(e.target())->name());
            });
    }
    void tap(Point down, Point up) {
        stage->pointerDown(down);
        stage->pointerUp(up);
    }
};

// A click needs the press and the release to have the same target, and the stage counts as a
// target like any other.
TEST_F(Pointer, PressReleaseAndClickTargets) {
    struct Case {
        const char* what;
        Point down, up;
        Names want;
    };
    const Case cases[] = {
        {"tap on an object", onA, onA, {"press:a", "release:a", "click:a"}},
        {"released over another object: no click", onA, onB, {"press:a", "release:b"}},
        {"released over nothing goes to the stage", onA, onNothing, {"press:a", "release:stage"}},
        {"pressed elsewhere, released here", onNothing, onB, {"press:stage", "release:b"}},
        {"tap on the stage", onNothing, onNothing, {"press:stage", "release:stage", "click:stage"}},
    };
    for (auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        // The rows share one stage. Each tap ends with the pointer up, so clearing the log is all
        // the reset they need.
        log.clear();
        tap(cs.down, cs.up);
        EXPECT_EQ(log, cs.want);
    }
}

TEST_F(Pointer, ClickComesAfterEveryReleaseListenerIncludingTheStages) {
    Names order;
    a->on(ev::RELEASE, [&](rt::Event&) { order.push_back("a release"); });
    a->on(ev::CLICK, [&](rt::Event&) { order.push_back("a click"); });
    // The low priority puts this listener behind the others on the stage, so the click has to wait
    // even for the very last release listener.
    stage->on(
        ev::RELEASE, [&](rt::Event&) { order.push_back("stage release (last)"); }, -1000);
    tap(onA, onA);
    EXPECT_EQ(order, (Names{"a release", "stage release (last)", "a click"}));
}

// Only where the pointer is at the release counts, not the path it took; the log does not listen
// for moves, so they leave no entries.
TEST_F(Pointer, WanderingAwayAndBackStillClicks) {
    stage->pointerDown(onA);
    stage->pointerMove(onB);
    stage->pointerMove(onA);
    stage->pointerUp(onA);
    EXPECT_EQ(log, (Names{"press:a", "release:a", "click:a"}));
}

TEST_F(Pointer, NoClickForAnObjectTheReleaseTookAway) {
    // Its own click handler (a button's) hears nothing either; off the stage, a click would no
    // longer reach the stage's log.
    int clicksOfA = 0;
    // Counted on the object itself, because the stage's log alone could not tell a click that was
    // never sent from one that did not bubble that far.
    a->on(ev::CLICK, [&](rt::Event&) { ++clicksOfA; });
    a->on(ev::RELEASE, [this](rt::Event&) { stage->removeChild(a.get()); });
    tap(onA, onA);
    EXPECT_EQ(log, (Names{"press:a", "release:a"}));
    EXPECT_EQ(clicksOfA, 0);

    // Nor for one the release destroyed.
    stage->addChild(box("doomed", 0, 0, 100, 100));
    // The test keeps no pointer to this box, unlike a, which the fixture still owns after its
    // removal. It sits where a was, so the same tap finds it.
    stage->childByName("doomed")->on(
        ev::RELEASE, [](rt::Event& e) { static_cast<DisplayObject*>(e.target())->removeFromParent(); });
    log.clear();
    tap(onA, onA);
    EXPECT_EQ(log, (Names{"press:doomed", "release:doomed"}));
}

// The second press is ignored, so the log has no "press:b". The cancel releases at the last point
// moved to, which is over b, and gives no click as the press was on a. The second cancel and the
// late release find nothing pressed and add nothing.
TEST_F(Pointer, OnePointerOnlyAndCancelReleasesWhereItWas) {
    stage->pointerDown(onA);
    stage->pointerDown(onB);  // a second finger
    stage->pointerMove(onB);
    stage->pointerCancel();
    stage->pointerCancel();
    stage->pointerUp(onB);  // nothing is down any more
    EXPECT_EQ(log, (Names{"press:a", "release:b"}));
    EXPECT_FALSE(stage->pointerIsDown());
}

TEST_F(Pointer, EventsCarryTheStagePointAndMovesGoToWhatIsUnder) {
    Point seen;
    Names moves;
    a->on(ev::PRESS, [&](rt::Event& e) { seen = static_cast<PointerEvent&>(e).stagePoint(); });
    stage->on(ev::POINTER_MOVE,
              [&](rt::Event& e) { moves.push_back(static_cast<DisplayObject*>(e.target())->name()); });
    stage->pointerDown({12, 34});
    EXPECT_EQ(seen, (Point{12, 34}));
    stage->pointerMove(onB);
    stage->pointerUp(onB);
    stage->pointerMove(onNothing);  // moves without a press are sent too
    // The press was on a, yet the first move goes to b: without a drag, a move goes to whatever is
    // under the pointer and is not held by the pressed object.
    EXPECT_EQ(moves, (Names{"b", "stage"}));
}

// ---------------------------------------------------------------------------------------------
// Dragging

class Drag : public Pointer {
  protected:
    // A tool inside a scaled, moved parent: parent at (100, 100), scale 2; tool at (10, 10).
    std::shared_ptr<Sprite> parent = sprite("parent", 100, 100);
    // On the stage it covers 100 + 2 × 10 = 120 to 160 both ways, so a press at (130, 130) lands
    // on it.
    std::shared_ptr<Sprite> tool = box("tool", 10, 10, 20, 20);
    void SetUp() override {
        Pointer::SetUp();
        parent->setScale(2);
        parent->addChild(tool);
        stage->addChild(parent);
    }
    // Starts the drag from inside the press event, when the stage already knows where the pointer
    // is. Each call adds another press listener to the tool, so call it once per test.
    void pressToDrag(Point at, bool lockCenter = false) {
        tool->on(ev::PRESS, [this, lockCenter](rt::Event&) { stage->startDrag(*tool, lockCenter); });
        stage->pointerDown(at);
    }
};

TEST_F(Drag, KeepsThePressOffsetInTheParentsSpace) {
    pressToDrag({130, 130});  // 5 parent units right and below the tool's origin
    ASSERT_EQ(stage->dragged(), tool.get());
    stage->pointerMove({150, 170});
    // The pointer at (150, 170) is (25, 35) in the parent's units; less the 5 by 5 press offset,
    // that leaves (20, 30).
    EXPECT_DOUBLE_EQ(tool->x(), 20);
    EXPECT_DOUBLE_EQ(tool->y(), 30);
    EXPECT_EQ(tool->localToStage({5, 5}), (Point{150, 170}));
}

// The press is 5 units off the tool's origin, as in the test above, but with the lock that offset
// is dropped.
TEST_F(Drag, LockCenterPutsTheOriginOnThePointer) {
    pressToDrag({130, 130}, true);
    stage->pointerMove({200, 300});
    EXPECT_EQ(tool->localToStage({0, 0}), (Point{200, 300}));
}

TEST_F(Drag, PositionIsCurrentWhenMoveListenersRunAndMovesGoToTheDraggedObject) {
    pressToDrag({130, 130});
    Point seenAt;
    std::string target;
    stage->on(ev::POINTER_MOVE, [&](rt::Event& e) {
        seenAt = {tool->x(), tool->y()};
        target = static_cast<DisplayObject*>(e.target())->name();
    });
    stage->pointerMove(onNothing);  // far outside the tool
    EXPECT_EQ(target, "tool");
    // The position the listener saw must equal the final one, which shows that the tool was moved
    // before the event went out. That position is (500 - 100) / 2 - 5 = 195 both ways.
    EXPECT_EQ(seenAt, (Point{tool->x(), tool->y()}));
    EXPECT_EQ(tool->localToStage({5, 5}), onNothing);
}

// The pointer holds still while the dragged object's parent moves, by a tween or by the timeline
// of the clip holding it: at every tick the frame handler finds the object where the pointer
// says, and so does what is drawn after the tick.
TEST_F(Drag, FollowsAtEveryTickWhileItsParentMovesUnderAStillPointer) {
    const struct {
        const char* title;
        std::function<void(rt::Loop&)> move;
    } cases[] = {
        {"a tween slides and turns the parent",
         [this](rt::Loop& loop) {
             loop.tweens().to(*parent, 0.5, {{rt::Prop::X, 300}, {rt::Prop::Rotation, 90}});
         }},
        {"the timeline of the clip holding the parent slides it",
         [this](rt::Loop&) {
             auto art = std::make_shared<rt::Timeline>();
             art->frameCount = 15;
             rt::TimelineTrack track;
             // Hands the clip the fixture's own parent, with the tool inside it, instead of a new
             // object, so the timeline moves the very object the test watches.
             track.make = [held = parent] { return held; };
             // The start repeats the parent's position and scale, so the press at (130, 130) still
             // meets the tool at the same spot.
             const rt::Placement from{.x = 100, .y = 100, .scaleX = 2, .scaleY = 2}, to{.x = 300, .y = 50};
             track.spans = {{1, 15, from, to, true, rt::Ease::Linear}};
             art->tracks = {track};
             stage->addChild(rt::make<rt::Clip>(art));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The row before leaves the parent moved and turned and the tool dragged, so all three are
        // put back before the press.
        parent->setPosition(100, 100);
        parent->setRotation(0);
        tool->setPosition(10, 10);
        rt::Loop loop;
        loop.setStage(stage.get());
        c.move(loop);
        stage->pointerDown({130, 130});  // 5 parent units right and below the tool's origin
        // Called directly and not through pressToDrag, whose listener would stay on the tool for
        // the next row.
        stage->startDrag(*tool);
        std::vector<Point> inHandler, afterTick;
        const auto key = stage->on(ev::ENTER_FRAME, [&](rt::Event&) {
            inHandler.push_back(tool->localToStage({5, 5}));
        });
        for (int i = 0; i < 20; ++i) {
            loop.step();
            // The tool has no scale of its own, so the grabbed spot, 5 parent units in, is also
            // (5, 5) in its local space, however the parent turns.
            afterTick.push_back(tool->localToStage({5, 5}));
        }
        // The listener holds a reference to inHandler, which ends with this pass of the loop, so
        // it has to go before then.
        stage->removeListener(ev::ENTER_FRAME, key);
        // Both calls are needed: a pointer still down would make the next row's press count as a
        // second finger, and the release alone does not end the drag.
        stage->pointerUp({130, 130});
        stage->stopDrag();
        // The loop below indexes inHandler up to 19, so the handler must have run exactly once per
        // step.
        ASSERT_EQ(inHandler.size(), 20u);
        for (std::size_t i = 0; i < 20; ++i) {
            SCOPED_TRACE("tick " + std::to_string(i + 1));
            EXPECT_NEAR(inHandler[i].x, 130, 1e-9);
            EXPECT_NEAR(inHandler[i].y, 130, 1e-9);
            EXPECT_NEAR(afterTick[i].x, 130, 1e-9);
            EXPECT_NEAR(afterTick[i].y, 130, 1e-9);
        }
        // Without this the checks above would also pass if neither the tween nor the timeline had
        // any effect.
        EXPECT_NE(parent->x(), 100) << "the parent did not move";
    }
}

TEST_F(Drag, FollowsAfterTheReleaseUntilStoppedAndOnlyOneAtATime) {
    pressToDrag({130, 130});
    stage->pointerUp({130, 130});
    stage->pointerMove({140, 130});
    // The release came first, yet the tool still follows: (140 - 100) / 2 = 20, less the offset of
    // 5, gives 15.
    EXPECT_DOUBLE_EQ(tool->x(), 15);
    // The pointer is at x = 140 and b at 200, so b keeps a lead of 60 and lands on 210 when the
    // pointer moves to 150. The tool stays at 15.
    stage->startDrag(*b);  // takes over
    stage->pointerMove({150, 130});
    EXPECT_DOUBLE_EQ(tool->x(), 15);
    EXPECT_DOUBLE_EQ(b->x(), 210);
    stage->stopDrag();
    stage->pointerMove({0, 0});
    EXPECT_DOUBLE_EQ(b->x(), 210);
    EXPECT_EQ(stage->dragged(), nullptr);
}

TEST_F(Drag, SurvivesTheObjectLeavingTheStageAndBeingDestroyed) {
    pressToDrag({130, 130});
    parent->removeChild(tool.get());
    stage->pointerMove({60, 70});  // no parent now: moves in its own root space
    // With no parent to convert through, the stage point is used as it is, and the press offset
    // still holds: 60 - 5 = 55 and 70 - 5 = 65.
    EXPECT_DOUBLE_EQ(tool->x(), 55);
    EXPECT_DOUBLE_EQ(tool->y(), 65);

    std::weak_ptr<Sprite> watch = tool;
    tool.reset();
    // Shows that the fixture held the last owning pointer: the stage's drag does not keep the
    // object alive, and dragged() must answer null once it is gone.
    ASSERT_TRUE(watch.expired());
    EXPECT_EQ(stage->dragged(), nullptr);
    stage->pointerMove(onA);
    stage->pointerUp(onA);
    // The release goes to what is under the pointer, and no click follows because the pressed
    // object no longer exists.
    EXPECT_EQ(log, (Names{"press:tool", "release:a"}));
}

TEST_F(Drag, TheStageAndUnownedObjectsCannotBeDragged) {
    // Lives on the stack with no shared_ptr owning it, which is why startDrag refuses it. The
    // stage does have an owner and is refused all the same.
    Sprite loose;
    EXPECT_THROW(stage->startDrag(*stage), std::invalid_argument);
    EXPECT_THROW(stage->startDrag(loose), std::invalid_argument);
}

}  // namespace
