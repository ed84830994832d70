/*
 * Pointer events on the item, or on the whole stage in stage mode, pass through onPointer, which
 * decides whether the badge takes them or lets them through. A taken press runs doGetFreeAction,
 * which asks for the ad, records the id in a list shared by the whole run and, unless oneTime is
 * set, detaches. In oneTime mode the behaviour stays attached and alternates: one tap is taken,
 * the next passes to the item, then the badge returns. A host command observer runs beside this
 * and is tracked by its own flag.
 */
#include "property/core/GetFreeProperty.h"

#include <algorithm>
#include <utility>

#include "api/API_internal.h"
#include "api/AdAPI.h"
#include "api/HostCommands.h"
#include "layout/GameInfo.h"
#include "rt/stage.h"

namespace {
constexpr const char* POINTER_TYPES[] = {rt::events::PRESS, rt::events::RELEASE, rt::events::CLICK};

void stopPointer(rt::DisplayObject& o) {
    o.setTakesPointer(false);
    if (auto* c = o.as<rt::Container>()) {
        c->setChildrenTakePointer(false);
        for (auto& child : c->children()) stopPointer(*child);
    }
}
}  // namespace

GetFreeProperty::GetFreeProperty(std::shared_ptr<rt::DisplayObject> badge, std::string badgeId, bool onStage,
                                 bool once)
    : getFreeUI(std::move(badge)), id(std::move(badgeId)), oneTime(once), interceptStage(onStage) {
    if (getFreeUI && getFreeUI->as<rt::Container>() != nullptr) stopPointer(*getFreeUI);
}

// The observer is registered outside the base's listener guard, so it is removed here too, for an
// element that goes away without dispose having run.
GetFreeProperty::~GetFreeProperty() {
    removeObserver();
}

std::vector<std::string>& GetFreeProperty::hasShownAdIDs() {
    static std::vector<std::string> ids;
    return ids;
}

void GetFreeProperty::resetShownIdsForTests() {
    hasShownAdIDs().clear();
}

rt::EventSource* GetFreeProperty::pointerSource() const {
    if (interceptStage) return GameInfo::stage;
    auto element = ui();
    return element.get();
}

void GetFreeProperty::init() {
    if (!ui()) return;
    // Without a stage in stage mode the source is null: no pointer listener is added, but the
    // checks below still run.
    if (rt::EventSource* source = pointerSource()) {
        listenedSource_ = source;
        listenedSourceLife_ = source->lifeToken();
        for (const char* type : POINTER_TYPES)
            listenTo(*source, type, &GetFreeProperty::onPointer, LISTENER_PRIORITY);
    }
    if (AdAPI::noMoreAdsIsSet()) {
        setBadgeVisible(false);
        dispose();
        return;
    }
    if (!observer_) {
        observer_ = Callback::make([weak = weakSelf<GetFreeProperty>()](const ValueList& args) {
            auto self = weak.lock();
            if (self && !args.empty() && args[0].isText()) self->onCommand(args[0].asText());
        });
    }
    // observing_ pairs each add with one removal, so removeObserver can run from both dispose and
    // the destructor.
    API_internal::addAPICallHandler(observer_);
    observing_ = true;
    if (!id.empty()) {
        auto& used = hasShownAdIDs();
        if (std::find(used.begin(), used.end(), id) != used.end()) {
            setBadgeVisible(false);
            dispose();
        }
    }
}

void GetFreeProperty::onCommand(const std::string& command) {
    if (command != HostCommand::NO_MORE_ADS || !ui()) return;
    setBadgeVisible(false);
    dispose();
}

void GetFreeProperty::onPointer(rt::Event& event) {
    auto element = ui();
    if (!element) return;
    // The stage hears presses everywhere, so only points inside the element's stage bounds count.
    if (interceptStage) {
        auto* pointer = dynamic_cast<rt::PointerEvent*>(&event);
        if (pointer == nullptr || !element->stageBounds().contains(pointer->stagePoint())) return;
    }
    // After a taken click the list holds press, release and click. Each type found is erased and
    // let through, so the item gets one full tap; when the list is empty the badge shows again.
    if (oneTime) {
        auto done = std::find(oneTimeDoneEvents.begin(), oneTimeDoneEvents.end(), event.type());
        if (done != oneTimeDoneEvents.end()) {
            oneTimeDoneEvents.erase(done);
            if (oneTimeDoneEvents.empty()) setBadgeVisible(true);
            return;
        }
    }
    // Only the badge's own tap is stopped: a release (and its click) whose press was not taken
    // here ends some other behaviour's press or drag, which has to hear it.
    const std::string& type = event.type();
    if (type == rt::events::PRESS) {
        pressTaken_ = true;
    } else if (type == rt::events::RELEASE) {
        // Each mark is used up by the next event: a taken press marks the release, and that
        // release marks the click.
        releaseTaken_ = std::exchange(pressTaken_, false);
        if (!releaseTaken_) return;
    } else if (type == rt::events::CLICK) {
        if (!std::exchange(releaseTaken_, false)) return;
    }
    event.stopImmediatePropagation();
    if (type == rt::events::PRESS) doGetFreeAction();
    if (oneTime && type == rt::events::CLICK)
        oneTimeDoneEvents = {rt::events::PRESS, rt::events::RELEASE, rt::events::CLICK};
}

void GetFreeProperty::doGetFreeAction() {
    AdAPI::showEmbedUIAd(0);
    setBadgeVisible(false);
    if (!id.empty()) hasShownAdIDs().push_back(id);
    if (!oneTime) dispose();
}

void GetFreeProperty::setBadgeVisible(bool visible) {
    if (getFreeUI) getFreeUI->setVisible(visible);
}

void GetFreeProperty::removeObserver() {
    if (!observing_) return;
    observing_ = false;
    API_internal::removeAPICallHandler(observer_);
}

void GetFreeProperty::dispose() {
    if (!ui()) return;
    removeObserver();
    // The source is a raw pointer, so its life token is checked before it is touched.
    if (listenedSource_ != nullptr && !listenedSourceLife_.expired())
        for (const char* type : POINTER_TYPES) stopListening(*listenedSource_, type);
    listenedSource_ = nullptr;
    listenedSourceLife_.reset();
    PropertyBase::dispose();
}
