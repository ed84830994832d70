/*
 * Keeps one process-wide list whose entries pair a behaviour's raw address, used to compare
 * identity, with a weak pointer, used to reach it. addProperty frees the id, registers the
 * behaviour, hooks its "disposed" event, hands it to the element and runs init last. Removal runs
 * the behaviour's dispose and then unregister, which also takes the hook off. Lookups go through
 * registered(), which returns strong pointers and prunes entries whose element is gone.
 */
#include "property/PropertyManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace {

// The registry's own "disposed" listener on each behaviour; one key, so a repeated attach adds
// no second listener.
const char registryAnchor = 0;
rt::ListenerKey disposedKey() {
    return rt::ListenerKey::of(static_cast<const void*>(&registryAnchor), std::uint64_t{1});
}

// Automatic ids walk a full-period sequence over the 2^53 fractions k / 2^53 from a random start,
// so they look random and still never repeat; the shortest exact text of distinct doubles differs.
constexpr std::uint64_t FRACTION_BITS = 53;
constexpr std::uint64_t FRACTION_MASK = (std::uint64_t{1} << FRACTION_BITS) - 1;
constexpr std::uint64_t FRACTION_STEP = (0x9E3779B97F4A7Cull & FRACTION_MASK) | 1;  // odd: full period

}  // namespace

std::vector<PropertyManager::Entry>& PropertyManager::propertyMap() {
    // Never destroyed, so behaviours that die during static teardown still find it.
    static auto* map = new std::vector<Entry>();
    return *map;
}

std::string PropertyManager::makeAutoId() {
    static std::uint64_t next = [] {
        std::random_device device;
        return ((std::uint64_t{device()} << 32) ^ device()) & FRACTION_MASK;
    }();
    // A state of 2^52 gives the fraction 0.5 and so the id "tallomir_0.5".
    const double fraction = double(next) / double(std::uint64_t{1} << FRACTION_BITS);
    next = (next + FRACTION_STEP) & FRACTION_MASK;
    char text[64];
    auto end = std::to_chars(text, text + sizeof text, fraction, std::chars_format::fixed).ptr;
    return AUTO_ID_PREFIX + std::string(text, end);
}

std::vector<std::shared_ptr<PropertyBase>> PropertyManager::registered() {
    std::vector<std::shared_ptr<PropertyBase>> live;
    std::vector<std::shared_ptr<PropertyBase>> orphans;
    for (auto& entry : propertyMap()) {
        auto property = entry.weak.lock();
        if (!property) continue;  // being destroyed; its destructor removes the entry
        if (!property->ui()) {
            // Registered behaviours always have an element; this one's element was destroyed.
            orphans.push_back(std::move(property));
            continue;
        }
        live.push_back(std::move(property));
    }
    // Left until the walk is over, because unregister erases from the very list being walked.
    for (auto& orphan : orphans) unregister(orphan.get());
    return live;
}

bool PropertyManager::isRegistered(const PropertyBase* property) {
    auto& map = propertyMap();
    return std::any_of(map.begin(), map.end(), [&](const Entry& e) { return e.raw == property; });
}

void PropertyManager::registerProperty(const std::shared_ptr<PropertyBase>& property) {
    if (!isRegistered(property.get())) propertyMap().push_back({property.get(), property});
}

void PropertyManager::unregister(PropertyBase* property) {
    std::erase_if(propertyMap(), [&](const Entry& e) { return e.raw == property; });
    property->removeListener(PropertyBase::DISPOSED, disposedKey());
}

void PropertyManager::onDisposed(PropertyBase* property) {
    unregister(property);
}

void PropertyManager::forgetDestroyed(PropertyBase* property) {
    // Compares the address only and calls nothing on the behaviour, which may already be in its
    // destructor.
    std::erase_if(propertyMap(), [&](const Entry& e) { return e.raw == property; });
}

// A behaviour added again under the id it already holds is first disposed by removeProperty and
// then registered afresh.
void PropertyManager::addProperty(rt::DisplayObject* ui, const std::shared_ptr<PropertyBase>& property,
                                  const std::string& id) {
    if (ui == nullptr) throw std::invalid_argument(NULL_UI_MESSAGE);
    if (!property) throw std::invalid_argument("The property should not be null!");
    // An element still in its constructor has no shared owner yet, so attaching from there ends
    // here as well.
    if (ui->weak_from_this().expired())
        throw std::invalid_argument("The target ui must be a display object made with rt::make");

    auto element = ui->weak_from_this().lock();  // stays alive through the hooks below
    std::string useId = id;
    if (useId.empty())
        useId = makeAutoId();
    else
        removeProperty(useId);

    registerProperty(property);
    PropertyBase* raw = property.get();
    // The listener lives inside the behaviour, so it captures the raw pointer; a shared one would
    // make the behaviour own itself.
    property->addListener(PropertyBase::DISPOSED, disposedKey(), [raw](rt::Event&) { onDisposed(raw); });
    property->_id = useId;
    property->_ui = element;
    property->holdBy(*element);
    // Comes last because attach hooks read ui() to find the element they listen on.
    property->init();
}

std::shared_ptr<PropertyBase> PropertyManager::getProperty(const std::string& id) {
    if (id.empty()) return nullptr;
    for (auto& property : registered())
        if (property->_id == id) return property;
    return nullptr;
}

void PropertyManager::detachQuietly(PropertyBase& property) {
    try {
        property.dispose();
    } catch (...) {
        // A failing detach hook must not stop the removal.
    }
    // Normally the "disposed" event has done this already; repeating it is harmless and covers a
    // hook that threw before the event was sent.
    unregister(&property);
}

void PropertyManager::removeProperty(const std::string& id) {
    if (auto property = getProperty(id)) detachQuietly(*property);
}

void PropertyManager::removeProperty(const char* id) {
    if (id != nullptr) removeProperty(std::string(id));
}

void PropertyManager::removeProperty(const rt::DisplayObject* ui) {
    if (ui == nullptr) return;
    std::vector<std::shared_ptr<PropertyBase>> carried;
    for (auto& property : registered())
        if (property->ui().get() == ui) carried.push_back(property);
    // The detach hook of an earlier behaviour may have removed this one meanwhile; the check
    // avoids disposing it twice.
    for (auto& property : carried)
        if (isRegistered(property.get())) detachQuietly(*property);
}

void PropertyManager::removeProperty(PropertyBase* property) {
    if (property == nullptr) return;
    // Detaching may release the behaviour's last owner while detachQuietly still needs it for
    // unregister, so a strong pointer is held until the end.
    auto keep = property->weak_from_this().lock();
    detachQuietly(*property);
}

void PropertyManager::dispose() {
    // An exception from a hook leaves this loop at once, with the behaviours not yet reached still
    // registered.
    for (auto& property : registered()) property->dispose();
    auto& map = propertyMap();
    auto left = std::move(map);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    map.clear();
    // Entries still listed, such as behaviours attached by a hook during the loop above, lose only
    // the registry's listener; their own dispose is not run.
    for (auto& entry : left)
        if (auto property = entry.weak.lock())
            property->removeListener(PropertyBase::DISPOSED, disposedKey());
}
