#include "api/HostSlot.h"

namespace {

std::shared_ptr<const HostSlot::Entry>& slot() {
    static std::shared_ptr<const HostSlot::Entry> held;
    return held;
}

}  // namespace

std::shared_ptr<const HostSlot::Entry> HostSlot::install(Entry entry) {
    slot() = entry ? std::make_shared<const Entry>(std::move(entry)) : nullptr;
    return slot();
}

void HostSlot::clear() {
    slot().reset();
}

std::shared_ptr<const HostSlot::Entry> HostSlot::entry() {
    return slot();
}
