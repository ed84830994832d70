#pragma once
// Lets the player drag an element (a sprite) with the pointer. Every drag is announced with
// PropertyEvent "dragStart" and "dragRelease"; a release can put the element back where it was
// at the press, the element can be lifted onto the stage for the drag and grow while dragged,
// and the owner can end a drag from code with stopDragging.
#include <cmath>
#include <limits>
#include <memory>

#include "property/inner/PropertyBase.h"
#include "rt/display.h"
#include "rt/stage.h"
#include "utils/Value.h"

class DragableProperty : public PropertyBase {
  public:
    static constexpr double ZOOM_FACTOR = 1.3;
    static constexpr double ZOOM_SECONDS = 0.3;

    explicit DragableProperty(bool moveToStage = false, bool releaseAndBack = false, Value dragData = Value(),
                              bool zoominWhenStartDrag = false);

    bool moveToStage;
    bool releaseAndBack;
    bool zoominWhenStartDrag;

    // The value carried for the owner; none after a detach.
    const Value& dragData() const { return _dragData; }
    bool isDragging() const { return _isDragging; }
    // Ends the drag under way, if any; with back the element returns to where it was at the press.
    void stopDragging(bool back);

  protected:
    void init() override;
    // A drag under way ends first, exactly as a release would, "dragRelease" included.
    void dispose() override;

    bool _isDragging = false;

  private:
    void onPress(rt::Event& event);
    void onStageRelease(rt::Event& event);
    void stopWaitingForRelease();

    Value _dragData;
    std::weak_ptr<rt::Container> _originalParent;
    rt::Point _originalPosition;
    double _originalWidth = std::numeric_limits<double>::quiet_NaN();
    double _originalHeight = std::numeric_limits<double>::quiet_NaN();
    // The stage of the drag under way.
    rt::Stage* dragStage_ = nullptr;
    std::weak_ptr<const void> dragStageLife_;
};
