#pragma once
// The stage: the root of the display tree, the one pointer, and dragging.
#include <memory>

#include "rt/display.h"

namespace rt {

// A pointer event: bubbles from the picked object to the stage.
class PointerEvent : public Event {
  public:
    PointerEvent(std::string type, Point stagePoint, bool bubbles = true)
        : Event(std::move(type), bubbles, false), stagePoint_(stagePoint) {}
    Point stagePoint() const { return stagePoint_; }
    double stageX() const { return stagePoint_.x; }
    double stageY() const { return stagePoint_.y; }
    std::unique_ptr<Event> clone() const override {
        auto c = std::make_unique<PointerEvent>(*this);
        c->resetDelivery();
        return c;
    }

  private:
    Point stagePoint_;
};

// A stage need not be in a shared_ptr: one on the stack gets its frame events like any other.
class Stage : public Container {
  public:
    // The design area in stage units (the back-end stretches it to the screen).
    Stage(double designWidth, double designHeight);
    ~Stage() override;

    double designWidth() const { return designWidth_; }
    double designHeight() const { return designHeight_; }

    // Pointer input from a back-end, in stage units. One pointer only.
    void pointerDown(Point p);
    void pointerMove(Point p);
    void pointerUp(Point p);
    // A touch cancel, lost focus or pointer leaving the window: released where it last was.
    void pointerCancel();
    Point pointer() const { return pointer_; }
    bool pointerIsDown() const { return down_; }

    // The object a press at this stage point would go to (the stage itself when nothing else).
    DisplayObject* objectUnder(Point p);

    // Starts dragging: the object follows the pointer, keeping its offset from the press (or with
    // its origin on the pointer when lockCenter), moving in its parent's space. One drag at a time.
    void startDrag(DisplayObject& object, bool lockCenter = false);
    void stopDrag();
    DisplayObject* dragged() const;
    // Puts the dragged object under the pointer again, in its parent's space as it is now (the
    // loop does this every tick: the parent may move while the pointer holds still).
    void followDrag();

  private:
    double designWidth_, designHeight_;
    Point pointer_;
    bool down_ = false;
    std::weak_ptr<DisplayObject> pressed_;
    bool pressedStage_ = false;  // the press went to the stage (which need not be in a shared_ptr)
    std::weak_ptr<DisplayObject> dragged_;
    Point dragOffset_;  // object position minus pointer, in the parent's space
};

}  // namespace rt
