#include "property/inner/PropertyBase.h"

#include "property/PropertyManager.h"

namespace {
// An event type nobody sends: the element keeps the holder entry among its listeners, so the
// behaviour goes when the element goes, together with everything else the element carries.
constexpr const char* HOLD_TYPE = "propertyHold";
constexpr std::uint64_t HOLD_TAG = 1;
}  // namespace

PropertyBase::~PropertyBase() {
    PropertyManager::forgetDestroyed(this);
}

bool PropertyBase::dispatchEvent(rt::Event& event) {
    if (auto element = ui()) {
        auto copy = event.clone();
        element->dispatch(*copy);
    }
    return rt::EventSource::dispatch(event);
}

void PropertyBase::dispose() {
    auto keep = weak_from_this().lock();  // releasing the hold may drop the last owner
    _ui.reset();
    releaseHold();
    rt::Event disposed(DISPOSED);
    dispatchEvent(disposed);
}

void PropertyBase::holdBy(rt::DisplayObject& element) {
    if (holder_.lock().get() != &element) releaseHold();
    element.addListener(HOLD_TYPE, rt::ListenerKey::of(static_cast<const void*>(this), HOLD_TAG),
                        [keep = shared_from_this()](rt::Event&) {});
    holder_ = element.weak_from_this();
}

void PropertyBase::releaseHold() {
    auto element = holder_.lock();
    holder_.reset();
    if (element)
        element->removeListener(HOLD_TYPE, rt::ListenerKey::of(static_cast<const void*>(this), HOLD_TAG));
}
