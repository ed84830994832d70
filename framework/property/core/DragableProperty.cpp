/*
 * Lets the pointer drag an element and reports the start and end of each drag as events. A press
 * records the element's parent, position and size, optionally moves it onto the stage and zooms
 * it, then hands it to the stage's drag. A release anywhere on the stage reaches stopDragging,
 * which undoes these steps as the flags ask. Disposing in mid-drag takes the same path, so
 * listeners hear the release then too.
 */
#include "property/core/DragableProperty.h"

#include "layout/LayoutUtils.h"
#include "property/PropertyEvent.h"
#include "rt/tween.h"

DragableProperty::DragableProperty(bool toStage, bool backOnRelease, Value data, bool zoomIn)
    : moveToStage(toStage),
      releaseAndBack(backOnRelease),
      zoominWhenStartDrag(zoomIn),
      _dragData(std::move(data)) {}

void DragableProperty::init() {
    if (auto element = ui()) listenTo(*element, rt::events::PRESS, &DragableProperty::onPress);
}

void DragableProperty::onPress(rt::Event& event) {
    auto element = ui();
    if (!element) return;
    rt::Stage* stage = element->stage();
    if (stage == nullptr) return;

    _originalParent.reset();
    if (rt::Container* parent = element->parent())
        _originalParent = std::static_pointer_cast<rt::Container>(parent->self());
    // Recorded before the move and the zoom below, which change these values; stopDragging
    // restores from them.
    _originalPosition = {element->x(), element->y()};
    _originalWidth = element->width();
    _originalHeight = element->height();

    if (moveToStage) {
        auto* pointer = dynamic_cast<rt::PointerEvent*>(&event);
        const rt::Point at = pointer ? pointer->stagePoint() : stage->pointer();
        // The stage becomes the parent on the next line, so the position is given in stage
        // coordinates.
        element->setPosition(at.x, at.y);
        stage->addChild(element);
        LayoutUtils::adjustSize(*element);
    }
    if (zoominWhenStartDrag) {
        rt::TweenOptions zoom;
        zoom.ease = rt::Ease::BackOut;
        rt::tweenTo(*element, ZOOM_SECONDS,
                    {{rt::Prop::Width, ZOOM_FACTOR * _originalWidth},
                     {rt::Prop::Height, ZOOM_FACTOR * _originalHeight}},
                    std::move(zoom));
    }
    _isDragging = true;
    stage->startDrag(*element);
    dragStage_ = stage;
    dragStageLife_ = stage->lifeToken();
    listenTo(*stage, rt::events::RELEASE, &DragableProperty::onStageRelease);
    dispatchEvent(PropertyEvent(PropertyEvent::DRAG_START));
}

void DragableProperty::onStageRelease(rt::Event&) {
    stopDragging(releaseAndBack);
}

void DragableProperty::stopWaitingForRelease() {
    if (dragStage_ != nullptr && !dragStageLife_.expired()) stopListening(*dragStage_, rt::events::RELEASE);
}

void DragableProperty::stopDragging(bool back) {
    auto element = ui();
    // Without a running drag nothing is restored and no "dragRelease" is sent.
    if (!element || !_isDragging) return;
    stopWaitingForRelease();
    // The stage may be dragging another element by now, and that drag must go on.
    if (dragStage_ != nullptr && !dragStageLife_.expired() && dragStage_->dragged() == element.get())
        dragStage_->stopDrag();
    dragStage_ = nullptr;
    dragStageLife_.reset();

    if (back) {
        if (moveToStage)
            if (auto parent = _originalParent.lock()) parent->addChild(element);
        element->setPosition(_originalPosition.x, _originalPosition.y);
    }
    // A zoom, or an owner's tween such as a fade, shows its final values at once.
    rt::stopTweensOf(*element, true);
    // Follows the end of the tweens, whose final values would otherwise put the zoomed size back.
    if (zoominWhenStartDrag) {
        element->setWidth(_originalWidth);
        element->setHeight(_originalHeight);
    }
    // Cleared before the event, so a listener that disposes the behaviour does not end the drag a
    // second time.
    _isDragging = false;
    dispatchEvent(PropertyEvent(PropertyEvent::DRAG_RELEASE));
}

void DragableProperty::dispose() {
    if (!ui()) return;
    if (_isDragging) stopDragging(releaseAndBack);
    _dragData = Value();
    // A "dragRelease" listener may have attached us again; the detach still goes through.
    stopWaitingForRelease();
    // The element is asked for again, since a "dragRelease" listener may have detached the
    // behaviour.
    if (auto element = ui()) stopListening(*element, rt::events::PRESS);
    PropertyBase::dispose();
}
