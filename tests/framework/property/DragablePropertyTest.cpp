/*
 * Checks dragging through pointer events and a log that records, at each drag start, release and
 * disposal, whether the drag was still on and where the tool stood. The log thus shows the order
 * in which the behaviour changes its state, moves the tool and raises its events. Pointer points
 * are stage coordinates, while the tool's x and y belong to its parent, so inside the tray y
 * differs by 300.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BehaviourFixture.h"
#include "property/PropertyEvent.h"
#include "property/PropertyManager.h"
#include "property/core/DragableProperty.h"
#include "rt/tween.h"

namespace {

// A 40 x 40 tool at (50, 50) in a tray at (0, 300): on the stage it covers (50..90, 350..390).
class DragTest : public BehaviourTest {
  protected:
    DragTest() {
        tray = box(375, 200, 0, 300);
        tool = box(40, 40, 50, 50, tray.get());
    }
    std::shared_ptr<DragableProperty> attach(bool moveToStage, bool releaseAndBack, Value data = Value(),
                                             bool zoom = false) {
        drag = std::make_shared<DragableProperty>(moveToStage, releaseAndBack, std::move(data), zoom);
        PropertyManager::addProperty(tool, drag);
        for (const char* type :
             {PropertyEvent::DRAG_START, PropertyEvent::DRAG_RELEASE, PropertyBase::DISPOSED})
            drag->on(type, [this, type](rt::Event&) {
                // Read inside the handler, so "dragRelease@50,50" means the flag was already
                // cleared and the tool already put back when the event went out.
                events.push_back(std::string(type) + (drag->isDragging() ? "+dragging" : "") + "@" +
                                 std::to_string(int(tool->x())) + "," + std::to_string(int(tool->y())));
            });
        return drag;
    }
    std::shared_ptr<rt::Sprite> tray;
    std::shared_ptr<rt::Sprite> tool;
    std::shared_ptr<DragableProperty> drag;
    std::vector<std::string> events;
};

TEST_F(DragTest, ADragAndAReleaseAnywherePutTheToolBackThenReport) {
    attach(false, true);
    stage->pointerDown({60, 360});
    EXPECT_TRUE(drag->isDragging());
    stage->pointerMove({200, 100});
    // The press at (60, 360) holds the tool 10 units in from its corner. With the pointer at (200,
    // 100) the corner is at (190, 90) on the stage, which is y = 90 - 300 = -210 in the tray.
    EXPECT_DOUBLE_EQ(tool->x(), 190);
    EXPECT_DOUBLE_EQ(tool->y(), -210);
    EXPECT_EQ(tool->parent(), tray.get());
    stage->pointerUp({200, 100});
    EXPECT_EQ(tool->parent(), tray.get());
    EXPECT_EQ(events, (std::vector<std::string>{"dragStart+dragging@50,50", "dragRelease@50,50"}));
    EXPECT_FALSE(drag->isDragging());

    stage->pointerMove({10, 10});  // the drag is over: the tool stays
    EXPECT_DOUBLE_EQ(tool->x(), 50);
}

TEST_F(DragTest, StopDraggingFromCodeLeavesTheToolWhereItIs) {
    attach(false, true);
    drag->stopDragging(true);  // nothing under way: nothing
    EXPECT_TRUE(events.empty());

    stage->pointerDown({60, 360});
    stage->pointerMove({100, 400});
    // False overrides the releaseAndBack given at the attach. The pointer has moved by (40, 40),
    // so the tool stays at (90, 90), and the later pointer release raises no second event.
    drag->stopDragging(false);
    EXPECT_DOUBLE_EQ(tool->x(), 90);
    EXPECT_DOUBLE_EQ(tool->y(), 90);
    stage->pointerMove({150, 450});
    stage->pointerUp({150, 450});
    EXPECT_EQ(events, (std::vector<std::string>{"dragStart+dragging@50,50", "dragRelease@90,90"}));
}

TEST_F(DragTest, APressOffTheStageStartsNothing) {
    attach(false, true);
    tray->removeFromParent();
    rt::PointerEvent press(rt::events::PRESS, {60, 360});
    tool->dispatch(press);
    EXPECT_FALSE(drag->isDragging());
    EXPECT_TRUE(events.empty());
}

TEST_F(DragTest, TweensOfTheToolShowTheirEndAtTheRelease) {
    attach(false, true);
    stage->pointerDown({60, 360});
    rt::tweenTo(*tool, 1.0, {{rt::Prop::Alpha, 0}});
    loop.advance(100);
    // At 100 ms the 1 s tween is still under way; the release carries it to its end instead of
    // leaving the tool half faded.
    stage->pointerUp({60, 360});
    EXPECT_DOUBLE_EQ(tool->alpha(), 0);
}

TEST_F(DragTest, TheZoomGrowsTheToolAndTheReleaseRestoresItsSize) {
    attach(false, false, Value(), true);
    stage->pointerDown({60, 360});
    loop.advance(300);
    // The zoom factor is 1.3: 40 x 1.3 = 52.
    EXPECT_NEAR(tool->width(), 52, 1e-9);
    EXPECT_NEAR(tool->height(), 52, 1e-9);
    stage->pointerUp({60, 360});
    EXPECT_DOUBLE_EQ(tool->width(), 40);

    stage->pointerDown({60, 360});
    loop.advance(100);  // mid-zoom
    stage->pointerUp({60, 360});
    EXPECT_DOUBLE_EQ(tool->width(), 40);
    EXPECT_DOUBLE_EQ(tool->height(), 40);
}

TEST_F(DragTest, ADetachDuringADragEndsItFirst) {
    attach(false, true, Value("tool4"));
    EXPECT_EQ(drag->dragData(), Value("tool4"));
    stage->pointerDown({60, 360});
    stage->pointerMove({200, 100});
    // Detaching first ends the drag, with the tool back in its slot, and only then reports the
    // disposal. The drag data is gone afterwards.
    PropertyManager::removeProperty(drag);
    EXPECT_EQ(events,
              (std::vector<std::string>{"dragStart+dragging@50,50", "dragRelease@50,50", "disposed@50,50"}));
    EXPECT_TRUE(drag->dragData().isNull());
    stage->pointerUp({200, 100});

    events.clear();
    tap({60, 360});
    EXPECT_TRUE(events.empty());
}

TEST_F(DragTest, AttachingAgainDuringADragChangesNothing) {
    attach(false, true);
    stage->pointerDown({60, 360});
    PropertyManager::addProperty(tool, drag);
    EXPECT_TRUE(drag->isDragging());
    stage->pointerMove({70, 370});
    EXPECT_DOUBLE_EQ(tool->x(), 60);
    stage->pointerUp({70, 370});
    // There is no "disposed" entry: attaching the same pair again must not detach it first.
    EXPECT_EQ(events, (std::vector<std::string>{"dragStart+dragging@50,50", "dragRelease@50,50"}));
}

TEST_F(DragTest, ALiftOntoTheStageAndBack) {
    attach(true, true);
    stage->pointerDown({60, 360});
    EXPECT_EQ(tool->parent(), stage.get());
    // A lift puts the tool's origin at the pointer and drops the 10-unit grip: x is 60 here, not
    // 50, and follows to 100 below.
    EXPECT_DOUBLE_EQ(tool->x(), 60);
    EXPECT_DOUBLE_EQ(tool->y(), 360);
    stage->pointerMove({100, 100});
    EXPECT_DOUBLE_EQ(tool->x(), 100);
    stage->pointerUp({100, 100});
    EXPECT_EQ(tool->parent(), tray.get());
    EXPECT_DOUBLE_EQ(tool->x(), 50);
    EXPECT_DOUBLE_EQ(tool->y(), 50);
}

TEST_F(DragTest, AReleaseListenerThatAttachesAgainStillEndsDetached) {
    attach(false, true);
    stage->pointerDown({60, 360});
    // The removal ends the drag, so this listener asks for an attach in the middle of the detach.
    // The detach has to win, or the tool would stay draggable.
    drag->on(PropertyEvent::DRAG_RELEASE, [this](rt::Event&) { PropertyManager::addProperty(tool, drag); });
    PropertyManager::removeProperty(tool.get());
    EXPECT_EQ(drag->ui(), nullptr);
    EXPECT_EQ(PropertyManager::size(), 0u);
    events.clear();
    tap({60, 360});
    EXPECT_TRUE(events.empty());
}

}  // namespace
