/*
 * Checks the display tree from the outside: child order, stage events, sizes and bounds,
 * transforms, hit tests and the list of frame listeners. Most fixtures build a small tree of
 * sprites in SetUp, and since gtest makes a new fixture object for each test, a test may rearrange
 * its tree freely. The stage tests read a shared log of "name:event" strings, so both the order
 * and the number of deliveries count. They clear the log after preparatory steps so that the next
 * comparison covers just the step under test. Geometry is compared with a small tolerance, and the
 * expected numbers follow from the positions and scales set up beside them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/frame_registry.h"
#include "rt/stage.h"
#include "runtime/scene_helpers.h"

namespace {

using rt::Container;
using rt::DisplayObject;
using rt::make;
using rt::Point;
using rt::Rect;
using rt::Sprite;
using rt::Stage;
namespace ev = rt::events;
using scene::box;
using scene::EventLog;
using scene::sprite;

using Names = std::vector<std::string>;

// The names come out in index order, bottom child first, so one comparison covers membership and
// stacking order, and a failure prints readable names.
Names childNames(const Container& c) {
    Names out;
    for (auto& child : c.children()) out.push_back(child->name());
    return out;
}

// These rectangles come out of matrix arithmetic, where a turn by 90 degrees already leaves tiny
// rounding residues, so exact equality would fail on correct results.
void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-9);
    EXPECT_NEAR(r.y, want.y, 1e-9);
    EXPECT_NEAR(r.width, want.width, 1e-9);
    EXPECT_NEAR(r.height, want.height, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Child order

class TreeOps : public ::testing::Test {
  protected:
    // The fixture holds its own shared pointers, so a sprite taken out of the parent stays alive
    // and can still be asked for its parent.
    std::shared_ptr<Sprite> parent = sprite("p");
    std::shared_ptr<Sprite> a = sprite("a"), b = sprite("b"), c = sprite("c");
    void SetUp() override {
        parent->addChild(a);
        parent->addChild(b);
        parent->addChild(c);
    }
};

TEST_F(TreeOps, AddAppendsOnTopAndTakesFromTheFormerParent) {
    EXPECT_EQ(childNames(*parent), (Names{"a", "b", "c"}));
    auto other = sprite("other");
    // b is not removed from its old parent first; addChild has to do that itself, or b would be
    // listed in two places.
    other->addChild(b);
    EXPECT_EQ(childNames(*parent), (Names{"a", "c"}));
    EXPECT_EQ(b->parent(), other.get());
    parent->addChild(a);  // adding a child again moves it on top
    EXPECT_EQ(childNames(*parent), (Names{"c", "a"}));
    // Inserting at 0 pushes c and a up by one and also takes b out of other, which the count below
    // confirms.
    parent->addChildAt(b, 0);
    EXPECT_EQ(childNames(*parent), (Names{"b", "c", "a"}));
    EXPECT_EQ(other->numChildren(), 0u);
}

// Wrong objects raise invalid_argument and wrong indexes raise out_of_range. The checks at the end
// matter as much as the throws: a call that detached the child before refusing it would leave a
// changed list or parent behind.
TEST_F(TreeOps, RejectsCyclesAndBadIndexesWithoutChangingTheTree) {
    auto grandchild = sprite("g");
    a->addChild(grandchild);
    EXPECT_THROW(parent->addChild(parent), std::invalid_argument);
    // The chain is parent > a > g, so this would close a loop two levels long, and the next line
    // one of a single level.
    EXPECT_THROW(grandchild->addChild(parent), std::invalid_argument);
    EXPECT_THROW(grandchild->addChild(a), std::invalid_argument);
    EXPECT_THROW(parent->addChild(nullptr), std::invalid_argument);
    EXPECT_THROW(parent->addChild(make<Stage>(10, 10)), std::invalid_argument);
    // There are three children, so 4 lies beyond even the append position 3. The calls below need
    // an existing child, whose highest index is 2, and so refuse 3.
    EXPECT_THROW(parent->addChildAt(sprite("x"), 4), std::out_of_range);
    EXPECT_THROW(parent->childAt(3), std::out_of_range);
    EXPECT_THROW(parent->removeChildAt(3), std::out_of_range);
    // g is a descendant of parent but not a direct child, and that is not enough for setting an
    // index.
    EXPECT_THROW(parent->setChildIndex(grandchild.get(), 0), std::invalid_argument);
    EXPECT_THROW(parent->setChildIndex(a.get(), 3), std::out_of_range);
    EXPECT_EQ(childNames(*parent), (Names{"a", "b", "c"}));
    EXPECT_EQ(grandchild->parent(), a.get());
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TreeOps, RemovingAndLookingUp) {
    // A second child with the same name makes the order a, b, c, b, so the lookup by name has two
    // candidates.
    auto twin = sprite("b");
    parent->addChild(twin);
    EXPECT_EQ(parent->childByName("b"), b.get());  // the first from the bottom
    EXPECT_EQ(parent->childByName("nobody"), nullptr);
    EXPECT_EQ(parent->indexOf(c.get()), 2);
    // An object is not its own child, so indexOf gives -1, yet contains counts the object itself
    // as inside.
    EXPECT_EQ(parent->indexOf(parent.get()), -1);
    EXPECT_TRUE(parent->contains(parent.get()));
    EXPECT_FALSE(a->contains(b.get()));

    // Removal hands back the shared pointer of the removed child, and a null one, without
    // throwing, when the object is not a child.
    EXPECT_EQ(parent->removeChild(b.get()), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(parent->removeChild(b.get()), nullptr);  // no longer a child
    EXPECT_EQ(parent->removeChildAt(0), a);
    c->removeFromParent();
    // The name left over belongs to twin; the first b went earlier.
    EXPECT_EQ(childNames(*parent), (Names{"b"}));
    parent->removeChildren();
    EXPECT_EQ(parent->numChildren(), 0u);
    EXPECT_EQ(twin->parent(), nullptr);
}

TEST_F(TreeOps, Reordering) {
    struct Case {
        const char* what;
        // The arguments are the container and then its three children from bottom to top.
        std::function<void(Container&, DisplayObject&, DisplayObject&, DisplayObject&)> op;
        Names want;
    };
    // The target of setChildIndex is the position the child ends up at: moving a to 1 in a, b, c
    // gives b, a, c. Bringing the top child to the front must leave the order as it was.
    const Case cases[] = {
        {"bring the bottom to the front",
         [](Container& p, auto& x, auto&, auto&) { p.bringToFront(&x); },
         {"b", "c", "a"}},
        {"bring the top to the front",
         [](Container& p, auto&, auto&, auto& z) { p.bringToFront(&z); },
         {"a", "b", "c"}},
        {"move down", [](Container& p, auto&, auto&, auto& z) { p.setChildIndex(&z, 0); }, {"c", "a", "b"}},
        {"move up", [](Container& p, auto& x, auto&, auto&) { p.setChildIndex(&x, 1); }, {"b", "a", "c"}},
        {"swap objects",
         [](Container& p, auto& x, auto&, auto& z) { p.swapChildren(&x, &z); },
         {"c", "b", "a"}},
        {"swap indexes", [](Container& p, auto&, auto&, auto&) { p.swapChildrenAt(1, 2); }, {"a", "c", "b"}},
    };
    // The operations change the order, so each case gets a fresh tree and does not start from the
    // result of the one before.
    for (auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        auto p = sprite("p");
        auto x = sprite("a"), y = sprite("b"), z = sprite("c");
        for (auto& o : {x, y, z}) p->addChild(o);
        cs.op(*p, *x, *y, *z);
        EXPECT_EQ(childNames(*p), cs.want);
    }
}

// ---------------------------------------------------------------------------------------------
// Arrival on and departure from the stage

class StageEvents : public ::testing::Test {
  protected:
    std::shared_ptr<Stage> stage = make<Stage>(800, 600);
    EventLog log;
    void watch(DisplayObject& o) { log.watch(o, {ev::ADDED_TO_STAGE, ev::REMOVED_FROM_STAGE}); }

    // a > (b > d), c
    std::shared_ptr<Sprite> a = sprite("a"), b = sprite("b"), c = sprite("c"), d = sprite("d");
    // The tree is built before the log listens and is not on a stage yet, so every test begins
    // with an empty log.
    void SetUp() override {
        b->addChild(d);
        a->addChild(b);
        a->addChild(c);
        for (auto& o : {a, b, c, d}) watch(*o);
    }
};

// Both walks go depth first with the parent ahead of its children, so d, inside b, is told before
// b's sibling c.
TEST_F(StageEvents, WholeSubtreeArrivesParentFirstAndLeavesBeforeDetaching) {
    stage->addChild(a);
    EXPECT_EQ(log.entries, (Names{"a:addedToStage", "b:addedToStage", "d:addedToStage", "c:addedToStage"}));
    log.entries.clear();

    // The flag starts out true, so it cannot show by itself that d was told; the log comparison
    // does that. The listener sits on the deepest object and looks at both ends of the chain: its
    // own stage and the parent of a, the object being removed.
    bool stillAttached = true;
    d->on(ev::REMOVED_FROM_STAGE,
          [&](rt::Event&) { stillAttached = d->stage() == stage.get() && a->parent(); });
    stage->removeChild(a.get());
    EXPECT_EQ(log.entries, (Names{"a:removedFromStage", "b:removedFromStage", "d:removedFromStage",
                                  "c:removedFromStage"}));
    EXPECT_TRUE(stillAttached);
    EXPECT_EQ(d->stage(), nullptr);
}

TEST_F(StageEvents, OnlyCrossingTheStageBoundarySendsEvents) {
    auto offStage = sprite("off");
    offStage->addChild(a);  // not on the stage: nothing
    // c leaves a here while a is off the stage, which is why it can arrive as a newcomer further
    // down.
    a->removeChild(c.get());
    EXPECT_TRUE(log.entries.empty());

    stage->addChild(a);
    log.entries.clear();
    // Reordering keeps each child under the same parent, so the calls around addChild must stay
    // silent and c's arrival is the single entry.
    a->bringToFront(b.get());
    a->setChildIndex(b.get(), 0);
    a->addChild(c);
    a->swapChildren(b.get(), c.get());
    a->swapChildrenAt(0, 1);
    EXPECT_EQ(log.entries, (Names{"c:addedToStage"}));
}

TEST_F(StageEvents, MovingWithinTheStageLeavesThenArrives) {
    auto other = sprite("other");
    stage->addChild(a);
    stage->addChild(other);
    log.entries.clear();
    // The whole subtree leaves before any of it arrives: b and d depart together, then arrive
    // together. a stays where it is and hears nothing.
    other->addChild(b);
    EXPECT_EQ(log.entries,
              (Names{"b:removedFromStage", "d:removedFromStage", "b:addedToStage", "d:addedToStage"}));
}

TEST_F(StageEvents, ListenersChangingTheTreeKeepArrivalsAndDeparturesPaired) {
    // b's arrival takes c away before c was told: c hears nothing and is off the stage.
    b->on(ev::ADDED_TO_STAGE, [&](rt::Event&) { a->removeChild(c.get()); });
    // Arrival order is a, b, d, c, so c is taken away before its turn. Telling a list fixed at the
    // start would send c an arrival while it is off the stage. As c was never told it arrived, its
    // removal sends no departure either.
    stage->addChild(a);
    EXPECT_EQ(log.entries, (Names{"a:addedToStage", "b:addedToStage", "d:addedToStage"}));
    EXPECT_EQ(c->stage(), nullptr);
    log.entries.clear();

    // a's departure moves b to another place on the stage: b and d leave, then arrive again.
    auto shelf = sprite("shelf");
    // The shelf is not watched, so its own arrival leaves no entry even though the log was cleared
    // before.
    stage->addChild(shelf);
    a->on(ev::REMOVED_FROM_STAGE, [&](rt::Event&) { shelf->addChild(b); });
    // Moving b in the middle of a's departure already tells b and d that they left, so the rest of
    // that departure must not tell them again. b's earlier listener also runs on the new arrival,
    // but c is no longer a child of a, so it changes nothing.
    stage->removeChild(a.get());
    EXPECT_EQ(log.entries, (Names{"a:removedFromStage", "b:removedFromStage", "d:removedFromStage",
                                  "b:addedToStage", "d:addedToStage"}));
    EXPECT_EQ(b->parent(), shelf.get());
    EXPECT_EQ(d->stage(), stage.get());
    EXPECT_EQ(a->stage(), nullptr);
}

TEST_F(StageEvents, ChildAddedDuringDepartureIsToldToo) {
    stage->addChild(a);
    auto late = sprite("late");
    watch(*late);
    a->on(
        ev::REMOVED_FROM_STAGE, [&](rt::Event&) { c->addChild(late); }, -1);
    log.entries.clear();
    // While a is being told, its subtree still counts as on the stage, so late really arrives
    // under c. The departure then reaches c and finds late beneath it, which gives late a matching
    // removal.
    stage->removeChild(a.get());
    EXPECT_EQ(log.entries, (Names{"a:removedFromStage", "late:addedToStage", "b:removedFromStage",
                                  "d:removedFromStage", "c:removedFromStage", "late:removedFromStage"}));
}

TEST_F(StageEvents, ObjectsStayAliveWhileTheyAreTold) {
    // Nobody but the stage holds the newcomer, and its own arrival takes it off again.
    auto newcomer = sprite("n");
    auto child = sprite("child");
    newcomer->addChild(child);
    watch(*newcomer);
    watch(*child);
    std::weak_ptr<DisplayObject> gone = newcomer;
    // The listener reaches the object through the event. Capturing the shared pointer would let
    // the sprite own itself through its handler, and the weak pointer would never expire.
    newcomer->on(ev::ADDED_TO_STAGE,
                 [](rt::Event& e) { static_cast<DisplayObject*>(e.target())->removeFromParent(); });
    // Moving the pointer in gives up the test's last reference. When the listener removes the
    // sprite, the code delivering the event has to keep it alive until delivery ends. The child
    // gets no entry because its parent was gone from the stage before its turn came.
    stage->addChild(std::move(newcomer));
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(log.entries, (Names{"n:addedToStage", "n:removedFromStage"}));
}

TEST_F(StageEvents, RemovingTheMaskChildClearsTheMask) {
    a->setMask(c.get());
    // Removing a sibling must leave the mask alone; it goes when the masking child itself is
    // removed.
    a->removeChild(b.get());
    EXPECT_EQ(a->mask(), c.get());
    a->removeChild(c.get());
    EXPECT_EQ(a->mask(), nullptr);
}

TEST_F(StageEvents, DestroyedStageLetsKeptChildrenArriveAgain) {
    stage->addChild(a);
    // This drops the only owner of the stage, while the fixture still holds a. Its parent must be
    // cleared, or it would point at a destroyed object.
    stage.reset();
    EXPECT_EQ(a->parent(), nullptr);
    log.entries.clear();
    auto next = make<Stage>(800, 600);
    next->addChild(a);
    // Four entries mean that a, b, c and d were all told. An object still marked as being on the
    // old stage would not count as arriving.
    EXPECT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries.front(), "a:addedToStage");
}

// ---------------------------------------------------------------------------------------------
// Size, bounds and conversions

TEST(Size, WritingWidthOrHeightSetsTheScaleOfThatAxis) {
    struct Case {
        const char* what;
        Rect content;
        double startScale;
        std::vector<double> writes;  // applied in turn
        double wantScale;
        double wantSize;
    };
    // The new scale is the written size divided by the unscaled content size, with the old sign
    // kept: 200 / 100 gives 2, and 30 / 100 gives 0.3 whatever the scale was before. Content from
    // 10 to 60 is 50 wide, so 100 gives 2. Dividing by the current size instead would fail after
    // writing 0, where a later 80 must still give 0.8.
    const Case cases[] = {
        {"grow", {0, 0, 100, 50}, 1, {200}, 2, 200},
        {"from a scaled object", {0, 0, 100, 50}, 0.5, {30}, 0.3, 30},
        {"content off the origin", {10, 5, 50, 20}, 1, {100}, 2, 100},
        {"zero gives scale 0", {0, 0, 100, 50}, 1, {0}, 0, 0},
        {"and a later write works again", {0, 0, 100, 50}, 1, {0, 80}, 0.8, 80},
        {"a mirror stays a mirror", {0, 0, 100, 50}, -1, {50}, -0.5, 50},
    };
    for (bool horizontal : {true, false}) {
        for (auto& cs : cases) {
            SCOPED_TRACE(std::string(cs.what) + (horizontal ? " (width)" : " (height)"));
            auto s = sprite("s", 7, 9);
            // For the height pass x and y, and width and height, trade places, so one table serves
            // both axes.
            Rect r = horizontal ? cs.content
                                : Rect{cs.content.y, cs.content.x, cs.content.height, cs.content.width};
            s->addChild(scene::rectShape(r));
            // The other axis has a scale of its own that must play no part.
            s->setScaleX(horizontal ? cs.startScale : 3);
            s->setScaleY(horizontal ? 3 : cs.startScale);
            for (double w : cs.writes) horizontal ? s->setWidth(w) : s->setHeight(w);
            EXPECT_NEAR(horizontal ? s->scaleX() : s->scaleY(), cs.wantScale, 1e-12);
            EXPECT_NEAR(horizontal ? s->width() : s->height(), cs.wantSize, 1e-9);
            EXPECT_EQ(horizontal ? s->scaleY() : s->scaleX(), 3);
        }
    }
}

TEST(Size, NothingDrawnMeansNothingToScale) {
    auto empty = sprite("e");
    // A scale other than 1 tells "left alone" apart from "reset". With no content there is no size
    // to divide by, so the writes must change nothing.
    empty->setScaleX(0.5);
    empty->setWidth(100);
    empty->setHeight(100);
    EXPECT_EQ(empty->scaleX(), 0.5);
    EXPECT_EQ(empty->scaleY(), 1);
    EXPECT_EQ(empty->width(), 0);
}

TEST(Size, ReadsTheBoundsInTheParentsSpaceWithHiddenChildren) {
    auto outer = sprite("outer");
    auto inner = box("inner", 0, 0, 10, 4);
    inner->setScale(3);
    // The hidden box reaches 50 while the scaled inner one ends at 30, so leaving it out would
    // make the outer width 60 and not 100.
    auto hidden = box("hidden", 40, 0, 10, 4);
    hidden->setVisible(false);
    outer->addChild(inner);
    outer->addChild(hidden);
    outer->setScaleX(2);
    EXPECT_DOUBLE_EQ(inner->width(), 30);
    EXPECT_DOUBLE_EQ(outer->width(), 100);  // 0..50 in its own space, doubled
    EXPECT_DOUBLE_EQ(outer->height(), 12);
}

class Bounds : public ::testing::Test {
  protected:
    // stage > a (100, 50, scale 2) > b (10, 10) > shape 0,0 20×10;  stage > side (300, 0)
    std::shared_ptr<Stage> stage = make<Stage>(800, 600);
    std::shared_ptr<Sprite> a = sprite("a", 100, 50), b = box("b", 10, 10, 20, 10),
                            side = sprite("side", 300, 0);
    void SetUp() override {
        a->setScale(2);
        a->addChild(b);
        stage->addChild(a);
        stage->addChild(side);
    }
};

TEST_F(Bounds, InOwnParentAncestorAndUnrelatedSpaces) {
    expectRect(b->bounds(nullptr), {0, 0, 20, 10});
    expectRect(b->boundsIn(*b), {0, 0, 20, 10});
    expectRect(b->boundsIn(*a), {10, 10, 20, 10});
    // The corner of b goes through a: 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70, and the size
    // doubles. In side's space 300 comes off x, which gives -180.
    expectRect(b->boundsIn(*stage), {120, 70, 40, 20});
    expectRect(b->stageBounds(), {120, 70, 40, 20});
    expectRect(b->boundsIn(*side), {-180, 70, 40, 20});
    expectRect(stage->boundsIn(*b), {0, 0, 20, 10});  // the stage holds nothing else
}

TEST_F(Bounds, FollowTheCurrentTransformsAndIncludeHiddenObjects) {
    auto hidden = box("hidden", -30, 0, 5, 5);
    hidden->setVisible(false);
    a->addChild(hidden);
    a->setX(0);
    b->setScaleX(0.5);
    // In a's space hidden spans -30 to -25 and the narrowed b spans 10 to 20, so together -30 to
    // 20. Doubled, with a now at x 0, that is -60 to 40. Vertically 0 to 20 becomes 50 to 90.
    expectRect(a->boundsIn(*stage), {-60, 50, 100, 40});
    a->setVisible(false);
    expectRect(a->boundsIn(*stage), {-60, 50, 100, 40});
}

TEST_F(Bounds, RotationGivesTheAxisAlignedBox) {
    b->setRotation(90);
    // A quarter turn takes (x, y) to (-y, x), so the box spans -10 to 0 across and 0 to 20 down
    // before b's position of 10, 10 is added.
    expectRect(b->boundsIn(*a), {0, 10, 10, 20});
}

TEST_F(Bounds, OtherTreesShareTheRootSpace) {
    auto loose = sprite("loose", 1000, 1000);  // a root's own transform is not part of its space
    auto inLoose = box("inLoose", 5, 5, 10, 10);
    loose->addChild(inLoose);
    // The two trees have no common ancestor, so the spaces of their roots are taken as one: 5 -
    // 300 = -295. Counting loose's own position would add 1000.
    expectRect(inLoose->boundsIn(*side), {-295, 5, 10, 10});
    expectRect(b->boundsIn(*inLoose), {115, 65, 40, 20});
}

TEST_F(Bounds, NothingDrawnIsAnEmptyBoxAtTheOrigin) {
    auto empty = sprite("empty", 3, 4);
    a->addChild(empty);
    // The object's origin is still converted, 100 + 2 * 3 = 106 and 50 + 2 * 4 = 58, though the
    // size is zero.
    expectRect(empty->boundsIn(*stage), {106, 58, 0, 0});
    EXPECT_EQ(empty->width(), 0);
}

TEST_F(Bounds, PointConversions) {
    b->setRotation(90);
    Point p{2, 1};
    Point s = b->localToStage(p);
    // The turn takes (2, 1) to (-1, 2), b's position makes that (9, 12), and a's scale and
    // position give (118, 74).
    EXPECT_NEAR(s.x, 100 + 2 * (10 - 1), 1e-9);
    EXPECT_NEAR(s.y, 50 + 2 * (10 + 2), 1e-9);
    Point back = b->stageToLocal(s);
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
    Point inSide = b->localToLocal(p, *side);
    EXPECT_NEAR(inSide.x, s.x - 300, 1e-9);
    EXPECT_NEAR(inSide.y, s.y, 1e-9);
    EXPECT_EQ(stage->localToStage({5, 6}), (Point{5, 6}));
}

TEST(Transform, RotationIsKeptWithinAHalfTurnEachWay) {
    // Whole turns are taken off or added: 270 becomes -90 and -190 becomes 170. The boundary 180
    // keeps its sign.
    const std::pair<double, double> cases[] = {{0, 0},     {90, 90},    {180, 180},
                                               {270, -90}, {-190, 170}, {720, 0}};
    auto o = sprite("o");
    for (auto [in, want] : cases) {
        o->setRotation(in);
        EXPECT_NEAR(o->rotation(), want, 1e-9) << in;
    }
}

TEST(Transform, SetMatrixRecoversPositionScaleAndRotation) {
    struct Case {
        double x, y, sx, sy, rot;
    };
    // The third case mirrors one axis. In the last, an x scale of 0 wipes out a and b, so the
    // rotation can be read only from c and d.
    const Case cases[] = {{0, 0, 1, 1, 0}, {5, -3, 2, 0.5, 30}, {1, 2, 1.5, -2, -120}, {0, 0, 0, 2, 45}};
    for (auto& cs : cases) {
        auto o = sprite("o");
        o->setMatrix(rt::Matrix::compose(cs.x, cs.y, cs.sx, cs.sy, cs.rot));
        // Matrices are compared because scale and rotation are not unique: scales 1.5, -2 at -120
        // degrees equal -1.5, 2 at 60.
        rt::Matrix m = o->localMatrix();
        rt::Matrix want = rt::Matrix::compose(cs.x, cs.y, cs.sx, cs.sy, cs.rot);
        EXPECT_NEAR(m.a, want.a, 1e-9);
        EXPECT_NEAR(m.b, want.b, 1e-9);
        EXPECT_NEAR(m.c, want.c, 1e-9);
        EXPECT_NEAR(m.d, want.d, 1e-9);
        EXPECT_EQ(o->x(), cs.x);
        EXPECT_EQ(o->y(), cs.y);
    }
}

// ---------------------------------------------------------------------------------------------
// Leaf content

TEST(Content, ShapesHitTheirGeometryNotTheirBox) {
    rt::Shape rect, round, ellipse;
    rect.fillRect({0, 0, 100, 50}, 0xff0000, 0);  // a fill alpha of 0 still counts
    round.fillRoundRect({0, 0, 100, 50}, 40, 20, 0x00ff00);
    ellipse.fillEllipse({0, 0, 100, 50}, 0x0000ff);
    struct Case {
        const rt::Shape* shape;
        Point p;
        bool hit;
    };
    // Edges count as hits, as (100, 50) on the rectangle and (0, 25) on the ellipse show. The 40
    // and 20 given for the round corners are full widths, so the radii are 20 and 10: (8, 4) gives
    // 0.6² + 0.6² = 0.72 and is inside, while radii of 40 and 20 would put it outside. For the
    // ellipse, (85, 43) gives 0.7² + 0.72², just over 1.
    const Case cases[] = {
        {&rect, {0, 0}, true},     {&rect, {100, 50}, true},  {&rect, {100.1, 25}, false},
        {&round, {1, 1}, false},   {&round, {50, 0.5}, true}, {&round, {0.5, 25}, true},
        {&round, {8, 4}, true},    {&round, {99, 49}, false}, {&ellipse, {50, 25}, true},
        {&ellipse, {2, 2}, false}, {&ellipse, {0, 25}, true}, {&ellipse, {85, 43}, false},
    };
    for (auto& cs : cases) EXPECT_EQ(cs.shape->hitsContent(cs.p), cs.hit) << cs.p.x << "," << cs.p.y;
    expectRect(round.contentBounds(), {0, 0, 100, 50});
    rt::Shape both;
    both.fillRect({0, 0, 10, 10}, 0);
    both.fillEllipse({20, 5, 10, 20}, 0);
    // The ellipse's box spans 20 to 30 and 5 to 25, so its union with the square reaches 30 by 25.
    // A shape with nothing drawn reports an invalid box instead of an empty one.
    expectRect(both.contentBounds(), {0, 0, 30, 25});
    EXPECT_FALSE(rt::Shape().contentBounds().valid());
}

TEST(Content, BitmapsHitTheirVisiblePixels) {
    auto img = std::make_shared<rt::Image>(4, 2, 0xff000000u);
    // The alpha here is 0x10, not zero, so a hit needs more than merely some opacity. Pixels are
    // stored row by row, so index 1 is x 1 in row 0.
    img->pixels[1] = 0x10000000u;  // (1, 0): all but transparent
    img->pixels[2] = 0x00000000u;  // (2, 0)
    rt::Bitmap bmp(img);
    expectRect(bmp.contentBounds(), {0, 0, 4, 2});
    // Coordinates are cut down to a pixel: (2.9, 0.9) reads pixel (2, 0). The right edge at 4 is
    // already outside, unlike the edge of a drawn rectangle.
    const std::pair<Point, bool> cases[] = {{{0.5, 0.5}, true},   {{1.5, 0.2}, false}, {{2.9, 0.9}, false},
                                            {{3.99, 1.99}, true}, {{4, 1}, false},     {{-0.1, 1}, false}};
    for (auto& [p, hit] : cases) EXPECT_EQ(bmp.hitsContent(p), hit) << p.x << "," << p.y;
    bmp.dispose();
    EXPECT_FALSE(bmp.hitsContent({0.5, 0.5}));
    EXPECT_FALSE(bmp.contentBounds().valid());
}

// ---------------------------------------------------------------------------------------------
// Frame listeners are reachable on the stage or not

TEST(FrameRegistry, ListsLiveFrameListenersInOrderOfRegistration) {
    auto first = sprite("first"), second = sprite("second");
    // Each call takes a new snapshot and compares addresses without following the pointer, so it
    // may be asked about an object that is already destroyed.
    auto countOf = [](const DisplayObject* o) {
        int n = 0;
        for (auto& l : rt::detail::frameListeners()) n += l.get() == o;
        return n;
    };
    // second registers first, against the order of creation, so the position check can tell the
    // two orders apart. The two handlers on first must still yield one entry.
    auto key2 = second->on(ev::ENTER_FRAME, [](rt::Event&) {});
    first->on(ev::ENTER_FRAME, [](rt::Event&) {});
    first->on(ev::ENTER_FRAME, [](rt::Event&) {});
    auto listeners = rt::detail::frameListeners();
    auto pos = [&](const DisplayObject* o) {
        return std::find_if(listeners.begin(), listeners.end(), [&](auto& l) { return l.get() == o; });
    };
    EXPECT_LT(pos(second.get()), pos(first.get()));
    EXPECT_EQ(countOf(first.get()), 1);
    // Without this the snapshot would still own first, and resetting the pointer further down
    // would not destroy it.
    listeners.clear();  // a snapshot keeps its objects alive

    second->removeListener(ev::ENTER_FRAME, key2);
    EXPECT_EQ(countOf(second.get()), 0);
    first->on(ev::PRESS, [](rt::Event&) {});  // other types do not register
    second->on(ev::PRESS, [](rt::Event&) {});
    EXPECT_EQ(countOf(second.get()), 0);

    const DisplayObject* raw = first.get();
    first.reset();
    EXPECT_EQ(countOf(raw), 0);

    Sprite unowned;  // not in a shared_ptr: never handed out
    unowned.on(ev::ENTER_FRAME, [](rt::Event&) {});
    EXPECT_EQ(countOf(&unowned), 0);
}

}  // namespace
