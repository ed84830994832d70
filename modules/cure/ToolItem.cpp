/*
 * Carries a tool from drag start to the report that its spots are done. A drag start aims at the
 * spots, may show a hint and begins a hit test on every frame; the test settles which single spot
 * is held and tells spots when they are caught or released. Reports from caught spots come back
 * through listeners and become the tool's own progress and completion events, while the flags
 * decide whether the tool vanishes, hides or goes home. Status ties this together: it decides
 * whether the art can be dragged, and it is derived again whenever links change or an awaited tool
 * finishes.
 */
#include "modules/cure/ToolItem.h"

#include <algorithm>

#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"
#include "manager/TipManager.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/CureModule.h"
#include "modules/cure/ToolItemProperty.h"
#include "modules/cure/ToolItemStatus.h"
#include "property/PropertyEvent.h"
#include "property/PropertyManager.h"
#include "property/core/DragableProperty.h"
#include "rt/loop.h"
#include "rt/tween.h"

std::unique_ptr<ToolItem> ToolItem::create(std::shared_ptr<rt::Container> container, int flags) {
    std::unique_ptr<ToolItem> tool(new ToolItem(std::move(container), flags));
    tool->init();
    return tool;
}

ToolItem::ToolItem(std::shared_ptr<rt::Container> container, int flags)
    : _ui(std::move(container)), _propertyValue(flags), _status(ToolItemStatus::NORMAL) {}

ToolItem::~ToolItem() {
    // These listeners capture this, so they go first: nothing raised by the removal below can then
    // run a handler of a tool being destroyed.
    dragListeners_.clear();
    frameListeners_.clear();
    spotListeners_.clear();
    dependListeners_.clear();
    // The art may outlive the tool; without the tool it is no longer a tool to drag.
    if (dragableProperty) PropertyManager::removeProperty(dragableProperty.get());
    // Nor does a hint it asked for stay behind.
    if (_cureModule != nullptr && !currentTipName.empty()) {
        ModuleSpace& space = _cureModule->space();
        if (!space.ended()) {
            ModuleSpace::Scope scope(space);
            TipManager::removeTip(currentTipName);
        }
    }
}

void ToolItem::init() {
    // One property object serves the tool for life. setStatus only attaches it to the art or
    // detaches it, so the two drag listeners never need renewing.
    dragableProperty = std::make_shared<DragableProperty>(false, true);
    dragListeners_.add(*dragableProperty, PropertyEvent::DRAG_START,
                       rt::ListenerKey::of(this, &ToolItem::toolDragStartHandler),
                       [this](rt::Event& e) { toolDragStartHandler(e); });
    dragListeners_.add(*dragableProperty, PropertyEvent::DRAG_RELEASE,
                       rt::ListenerKey::of(this, &ToolItem::toolDragReleaseHandler),
                       [this](rt::Event& e) { toolDragReleaseHandler(e); });
    PropertyManager::addProperty(_ui.get(), dragableProperty);
    // The hit area is optional; without it checkDirties tests a single point, the origin of the
    // art.
    if (rt::DisplayObject* hit = _ui->childByName(HIT_AREA_NAME)) hitMC = hit->self();
}

bool ToolItem::isDragging() const {
    // Asks the drag itself and not the status, because a tool in "cleaning" is normally still
    // being dragged.
    return dragableProperty && dragableProperty->isDragging();
}

void ToolItem::setStatus(const std::string& status) {
    if (status == _status) return;
    // Turning unavailable mid-drag: the tool goes home first, which reports it "normal".
    if (status == ToolItemStatus::UNAVAILABLE && isDragging()) dragableProperty->stopDragging(true);
    _status = status;
    if (status == ToolItemStatus::UNAVAILABLE)
        PropertyManager::removeProperty(dragableProperty.get());
    else
        PropertyManager::addProperty(_ui.get(), dragableProperty);
    // Sent after the drag property is switched, so listeners meet the tool in its new state. An
    // unchanged status returned above and reports nothing.
    dispatch(CureEvent(CureEvent::TOOL_STATUS_CHANGE, nullptr, this));
}

void ToolItem::setAvailable(bool flag) {
    // Only moves between "normal" and "unavailable": a request to disable a tool that is dragging
    // or cleaning is ignored.
    if (flag && _status == ToolItemStatus::UNAVAILABLE)
        setStatus(ToolItemStatus::NORMAL);
    else if (!flag && _status == ToolItemStatus::NORMAL)
        setStatus(ToolItemStatus::UNAVAILABLE);
}

void ToolItem::setTargetCureItems(std::vector<CureItem*> items) {
    _targetCureItems = std::move(items);
    checkDependToolItems();
}

void ToolItem::setDependToolItems(std::vector<ToolItem*> tools) {
    // An empty list is ignored, so dependencies once set cannot be cleared through here.
    if (tools.empty()) return;
    _dependToolItems = std::move(tools);
    checkDependToolItems();
}

// Normal once every tool waited for is done, else unavailable, whatever made the status.
void ToolItem::checkDependToolItems() {
    bool ready = true;
    if (_dependToolItems) {
        for (ToolItem* depend : *_dependToolItems) {
            // Listening comes before asking, and the walk stops at the first unfinished tool.
            // Waiting for A, B and C with only A done, it listens to A and B; C gets its listener
            // when B's report starts the check again.
            dependListeners_.add(*depend, CureEvent::TOOL_ALL_DIRTY_CLEANED,
                                 rt::ListenerKey::of(this, &ToolItem::dependToolItemAllDirtyCleanedHandler),
                                 [this](rt::Event& e) {
                                     if (auto* cure = dynamic_cast<CureEvent*>(&e))
                                         dependToolItemAllDirtyCleanedHandler(*cure);
                                 });
            if (!depend->allTargetCureItemCleaned()) {
                ready = false;
                break;
            }
        }
    }
    setStatus(ready ? ToolItemStatus::NORMAL : ToolItemStatus::UNAVAILABLE);
}

void ToolItem::dependToolItemAllDirtyCleanedHandler(CureEvent& event) {
    // Listened to again as the check walks past it; that listener hears only later reports.
    if (ToolItem* depend = event.toolItem())
        dependListeners_.remove(*depend, CureEvent::TOOL_ALL_DIRTY_CLEANED);
    checkDependToolItems();
}

void ToolItem::toolDragStartHandler(rt::Event&) {
    // Brings the tool in front of its siblings by a swap, so the former topmost child takes the
    // tool's old depth.
    if (rt::Container* parent = _ui->parent(); parent != nullptr && parent->numChildren() > 0) {
        rt::DisplayObject* topmost = parent->childAt(parent->numChildren() - 1);
        if (topmost != _ui.get()) parent->swapChildren(_ui.get(), topmost);
    }
    setStatus(ToolItemStatus::DRAGGING);
    if (_targetCureItems) {
        // Works on a copy, since a listener of the event may register more art and so replace the
        // list during the loop.
        const auto targets = *_targetCureItems;
        for (CureItem* target : targets)
            if (target->available()) target->dispatch(CureEvent(CureEvent::DIRTY_AIMED, target, this));
    }
    if (_cureModule != nullptr && _cureModule->showTip) showTipOverNextSpot();
    if (_cureModule != nullptr && _cureModule->toolItemClickSound)
        _cureModule->space().play(_cureModule->toolItemClickSound, 1);

    rt::Loop* loop = rt::Loop::currentOrNull();
    // The first hit test waits for the next frame: a drag started in frame 120 is tested from
    // frame 121 on. Without a loop the bound is 0, which holds nothing back.
    checkFrom_ = loop != nullptr ? loop->frameCount() + 1 : 0;
    frameListeners_.add(*_ui, rt::events::ENTER_FRAME,
                        rt::ListenerKey::of(this, &ToolItem::toCheckDirtyHandler),
                        [this](rt::Event& e) { toCheckDirtyHandler(e); });
}

void ToolItem::showTipOverNextSpot() {
    if (!_targetCureItems) return;
    // Takes the first spot in list order that is available and was never cleaned, so a spot that
    // was cleaned and reset gets no further hint.
    auto next = std::find_if(_targetCureItems->begin(), _targetCureItems->end(),
                             [](CureItem* t) { return t->available() && t->cleanedTimes() == 0; });
    if (next == _targetCureItems->end()) return;
    std::shared_ptr<rt::DisplayObject> marker;
    try {
        if (_cureModule->tipClass) marker = _cureModule->tipClass();
    } catch (const std::exception& e) {
        // Missing shared art costs the hint, not the drag.
        rt::reportError("care tool " + _ui->name(), e.what());
    }
    if (!marker) return;
    const double side = LayoutUtils::screenWidthToFlashWidth(TIP_SIZE_POINTS * GameInfo::dpiScaleFactor);
    marker->setWidth(side);
    marker->setHeight(side);
    // Remembered so that the release and the destructor can withdraw this hint later.
    currentTipName = tipNameFor(**next);
    // Hints belong to the load of the module that owns this tool, whichever module is in front.
    ModuleSpace::Scope scope(_cureModule->space());
    TipManager::showTip(currentTipName, (*next)->ui(), marker, 0, false, TIP_DELAY_MS);
}

std::string ToolItem::tipNameFor(const CureItem& item) const {
    // Uses the full instance names, segments included: "tool1$1" over "dirty1_a$0" gives
    // "tool1$1:dirty1_a$0". The hit test can thus rebuild the name from the spot alone.
    return _ui->name() + ":" + item.ui()->name();
}

void ToolItem::toCheckDirtyHandler(rt::Event&) {
    rt::Loop* loop = rt::Loop::currentOrNull();
    if (loop != nullptr && loop->frameCount() < checkFrom_) return;
    checkDirties();
}

void ToolItem::checkDirties() {
    if (!_targetCureItems) return;
    // Everything is compared in stage coordinates, because tool and spots may sit in different
    // containers.
    const rt::Point origin = _ui->localToStage({0, 0});
    const rt::Rect hitBox = hitMC ? hitMC->stageBounds() : rt::Rect::none();
    CureItem* hit = nullptr;
    for (CureItem* target : *_targetCureItems) {
        // A held spot that becomes unavailable or reaches "cleaned" is skipped as well, so the
        // next test lets it go.
        if (!target->available() || target->status() == CureItemStatus::CLEANED) continue;
        const rt::Rect box = target->ui()->stageBounds();
        // With a hit area the two bounding boxes only need to overlap; without one the origin must
        // lie inside the spot's box. The first match in list order wins, even over a spot already
        // held.
        if (hitMC ? box.intersects(hitBox) : box.contains(origin)) {
            hit = target;
            break;
        }
    }
    setCurrentCureItem(hit);
    // Catching a spot can end the drag inside the call above, and the release handler then sets
    // "normal". Going on would put a tool that has gone home back to "cleaning".
    if (_status == ToolItemStatus::UNAVAILABLE || _status == ToolItemStatus::NORMAL) return;
    if (hit != nullptr) {
        setStatus(ToolItemStatus::CLEANING);
        if (_cureModule != nullptr && _cureModule->showTip) {
            ModuleSpace::Scope scope(_cureModule->space());
            TipManager::removeTip(tipNameFor(*hit));
        }
    } else {
        setStatus(ToolItemStatus::DRAGGING);
    }
}

void ToolItem::setCurrentCureItem(CureItem* item) {
    // The hit test calls this on every frame; returning here limits catches and releases to real
    // changes.
    if (item == _currentCureItem) return;
    if (CureItem* held = _currentCureItem) {
        spotListeners_.remove(*held, CureEvent::DIRTY_CLEANING_PROGRESS);
        held->dispatch(CureEvent(CureEvent::DIRTY_RELEASED, held, this));
    }
    // Stored before the catch is sent, so a nested call for the same spot returns at once.
    _currentCureItem = item;
    if (item != nullptr) {
        item->dispatch(CureEvent(CureEvent::DIRTY_CATCHED, item, this));
        spotListeners_.add(*item, CureEvent::DIRTY_CLEANING_PROGRESS,
                           rt::ListenerKey::of(this, &ToolItem::currentCureItemCleaningHandler),
                           [this](rt::Event& e) {
                               if (auto* cure = dynamic_cast<CureEvent*>(&e))
                                   currentCureItemCleaningHandler(*cure);
                           });
        // Never removed: the tool hears the cleaning of every spot it ever caught.
        spotListeners_.add(*item, CureEvent::DIRTY_CLEANED,
                           rt::ListenerKey::of(this, &ToolItem::currentTargetCureItemCleanedHandler),
                           [this](rt::Event& e) {
                               if (auto* cure = dynamic_cast<CureEvent*>(&e))
                                   currentTargetCureItemCleanedHandler(*cure);
                           });
        // The first matching flag wins: vanishing beats zooming out, which beats going back. The
        // hiding flag below is tested separately and can combine with any of them.
        if (hasFlag(ToolItemProperty::DISAPEAR_WHEN_CATCHED)) {
            dragableProperty->stopDragging(false);
            PropertyManager::removeProperty(dragableProperty.get());
            _ui->removeFromParent();
        } else if (hasFlag(ToolItemProperty::ZOOM_OUT_WHEN_CATCHED)) {
            dragableProperty->stopDragging(false);
            PropertyManager::removeProperty(dragableProperty.get());
            zoomOutOnto(*item);
        } else if (hasFlag(ToolItemProperty::GO_BACK_WHEN_CATCHED)) {
            dragableProperty->stopDragging(true);
        }
        if (hasFlag(ToolItemProperty::HIDE_UNTILL_CLEANED_WHEN_CATCHED)) {
            _ui->setVisible(false);
            // Going back may have ended the drag already, hence the test.
            if (isDragging()) dragableProperty->stopDragging(true);
        }
    }
    // Goes out last, when the flags have taken effect; the spot is null when the tool has just let
    // go.
    dispatch(CureEvent(CureEvent::TOOL_CURRENT_DIRTY_CHANGE, item, this));
}

void ToolItem::zoomOutOnto(CureItem& item) {
    rt::Point to{_ui->x(), _ui->y()};
    // The tween moves x and y, which are relative to the parent, so the spot's origin is converted
    // to that space. Without a parent the tool shrinks where it is.
    if (rt::Container* parent = _ui->parent()) to = item.ui()->localToLocal({0, 0}, *parent);
    ModuleSpace& space = _cureModule != nullptr ? _cureModule->space() : ModuleSpace::current();
    rt::TweenOptions options;
    // The art is shared and may outlive the tool, so the token is tested before this is touched.
    options.onComplete = [life = lifeToken(), this] {
        if (!life.expired()) toolDisapearHandler();
    };
    space.tween(*_ui, ZOOM_OUT_SECONDS,
                {{rt::Prop::X, to.x},
                 {rt::Prop::Y, to.y},
                 {rt::Prop::Width, 0},
                 {rt::Prop::Height, 0},
                 {rt::Prop::Alpha, 0}},
                std::move(options));
}

void ToolItem::toolDisapearHandler() {
    if (_ui->parent() != nullptr) _ui->removeFromParent();
}

void ToolItem::currentCureItemCleaningHandler(CureEvent& event) {
    // Also keeps the mean below from dividing by zero.
    if (!_targetCureItems || _targetCureItems->empty()) return;
    double sum = 0;
    for (CureItem* target : *_targetCureItems) {
        // A resetting spot that has been cleaned counts as done while it waits on frame 1.
        const bool doneAndReset = (target->propertyValue() & CureItemProperty::RESET_WHEN_CLEANED) != 0 &&
                                  target->cleanedTimes() > 0 && target != event.cureItem();
        // With three targets, a finished resetting spot gives 1, the held one at frame 10 of 20
        // gives 0.5 and an untouched one at frame 1 of 20 gives 0.05, so the mean is 1.55 / 3,
        // about 0.52. The spot that sent the event is measured by its frame even when it was
        // cleaned before.
        sum += doneAndReset ? 1.0 : target->cleanedProgress();
    }
    const double mean = sum / double(_targetCureItems->size());
    dispatch(CureEvent(CureEvent::TOOL_CLEANING_PROGRESS, event.cureItem(), this, mean));
}

void ToolItem::currentTargetCureItemCleanedHandler(CureEvent& event) {
    // This also runs for a spot caught earlier that finishes by itself; whichever spot is held now
    // is then released, and a later hit test can catch it again.
    setCurrentCureItem(nullptr);
    if (_status == ToolItemStatus::CLEANING) setStatus(ToolItemStatus::DRAGGING);
    const bool goBack = hasFlag(ToolItemProperty::GO_BACK_WHEN_CLEANED);
    const bool hide = hasFlag(ToolItemProperty::HIDE_UNTILL_CLEANED_WHEN_CATCHED);
    if (goBack && isDragging()) dragableProperty->stopDragging(true);
    // A hidden tool always shows again, with going back as well (otherwise it would stay
    // invisible and unusable for good).
    if (hide) fadeIn();

    if (!_targetCureItems) return;
    // Counts cleanings instead of asking cleaned(), so a spot caught up in a repeat cleaning still
    // counts. An unavailable spot that was never cleaned holds the completion back.
    const bool allCleaned = std::all_of(_targetCureItems->begin(), _targetCureItems->end(),
                                        [](CureItem* t) { return t->cleanedTimes() > 0; });
    if (!allCleaned) return;
    // Set before the report below, because waiting tools run their dependency check while they
    // hear it. Later cleanings of a resetting spot come through here again and repeat the report.
    _allTargetCureItemCleaned = true;
    if (hasFlag(ToolItemProperty::UNAVAILABLE_WHEN_ALL_CLEANED)) setStatus(ToolItemStatus::UNAVAILABLE);
    dispatch(CureEvent(CureEvent::TOOL_ALL_DIRTY_CLEANED, event.cureItem(), this));
}

void ToolItem::fadeIn() {
    // Alpha drops to 0 before the art becomes visible, so the tool does not flash at full opacity
    // before the fade.
    _ui->setAlpha(0);
    _ui->setVisible(true);
    ModuleSpace& space = _cureModule != nullptr ? _cureModule->space() : ModuleSpace::current();
    space.tween(*_ui, FADE_IN_SECONDS, {{rt::Prop::Alpha, 1}});
}

void ToolItem::toolDragReleaseHandler(rt::Event&) {
    // Reached both when the user lets go and when the code sends the tool home; the hit test stops
    // before the status returns to "normal".
    frameListeners_.remove(*_ui, rt::events::ENTER_FRAME);
    setStatus(ToolItemStatus::NORMAL);
    if (_cureModule != nullptr && _cureModule->showTip) {
        ModuleSpace::Scope scope(_cureModule->space());
        TipManager::removeTip(currentTipName);
    }
}
