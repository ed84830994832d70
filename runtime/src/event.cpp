/*
 * Delivers events to listeners that each source keeps by event type, and lets them travel up a
 * chain of bubble parents. A dispatch fixes its path and a serial limit first, then has each node
 * deliver from a snapshot of its own list, so handlers may add, remove or destroy things on the
 * way. Removal marks an entry as well as unlinking it, because a snapshot may still hold it.
 * Handlers run inside a wrapper that turns exceptions into error reports, so one that throws does
 * not keep the next from running.
 */
#include "rt/event.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <typeinfo>

#include "never_owned.h"

namespace rt {

namespace {
// Shared by all sources, so one limit taken at the start of a dispatch holds for every node on the
// path.
std::uint64_t nextSerial = 1;
std::size_t sourcesAlive = 0;
std::size_t listenersAlive = 0;
ErrorSink& errorSink() {
    static ErrorSink sink;
    return sink;
}
}  // namespace

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

// The copy is a plain Event even when this is a subclass object; dispatch compares the types to
// notice that.
std::unique_ptr<Event> Event::clone() const {
    auto copy = std::make_unique<Event>(*this);
    copy->resetDelivery();
    return copy;
}

void Event::resetDelivery() {
    target_ = currentTarget_ = nullptr;
    stopped_ = stoppedNow_ = prevented_ = delivering_ = false;
}

ListenerKey ListenerKey::unique() {
    static std::uint64_t counter = 0;
    static const char anchor = 0;
    // The address of a private static paired with a number that starts at 1: no two calls give the
    // same pair.
    return of(&anchor, ++counter);
}

// Only the token's lifetime matters, not its value: weak pointers to it expire when the source
// dies.
EventSource::EventSource() : life_(std::make_shared<char>(0)) {
    ++sourcesAlive;
}
EventSource::~EventSource() {
    --sourcesAlive;
}

EventSource::Counted::Counted() {
    ++listenersAlive;
}
// Declaring this leaves no implicit move, so a moved object is counted here too and matches its
// own destructor call.
EventSource::Counted::Counted(const Counted&) {
    ++listenersAlive;
}
EventSource::Counted::~Counted() {
    --listenersAlive;
}

std::size_t EventSource::liveSources() {
    return sourcesAlive;
}
std::size_t EventSource::liveListeners() {
    return listenersAlive;
}

bool EventSource::addListener(const std::string& type, ListenerKey key, Handler handler, int priority) {
    return addListener(type, key, std::move(handler), priority, {});
}

// Returns false, keeping the old handler and priority, when a living listener already has this key
// for the type.
bool EventSource::addListener(const std::string& type, ListenerKey key, Handler handler, int priority,
                              std::weak_ptr<const void> ownerLife) {
    auto& list = listeners_[type];
    auto same = std::find_if(list.begin(), list.end(), [&](auto& e) { return e->key == key; });
    if (same != list.end()) {
        if (!(*same)->ownerGone()) return false;
        // A dead owner's listener: a new object at the same address takes its key.
        (*same)->removed = true;
        list.erase(same);
    }
    // Whether a lifetime was given at all.
    const bool mortal = !detail::neverOwned(ownerLife);
    // An owner that has already expired still makes the entry mortal; only a weak pointer that
    // never had one does not.
    auto entry = std::make_shared<Entry>(
        Entry{key, std::move(handler), priority, nextSerial++, false, mortal, std::move(ownerLife)});
    // Descending priority; equal priority keeps the order of addition.
    auto at = std::find_if(list.begin(), list.end(), [&](auto& e) { return e->priority < priority; });
    // With priorities 5, 3, 1 in the list, a new 3 lands just before the 1; if nothing is lower it
    // goes to the end.
    list.insert(at, std::move(entry));
    listenersChanged(type);
    return true;
}

ListenerKey EventSource::on(const std::string& type, Handler handler, int priority) {
    auto key = ListenerKey::unique();
    addListener(type, key, std::move(handler), priority);
    return key;
}

// An emptied list leaves the map with its type, so neither the list nor the iterator may be used
// after that.
bool EventSource::removeListener(const std::string& type, ListenerKey key) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    auto& list = it->second;
    auto at = std::find_if(list.begin(), list.end(), [&](auto& e) { return e->key == key; });
    if (at == list.end()) return false;
    (*at)->removed = true;  // a delivery in progress skips it from now on
    list.erase(at);
    if (list.empty()) listeners_.erase(it);
    listenersChanged(type);
    return true;
}

// An entry whose owner is gone still counts until a delivery or a new listener with its key drops
// it.
bool EventSource::hasListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventSource::hasListener(const std::string& type, ListenerKey key) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](auto& e) { return e->key == key; });
}

void EventSource::removeAllListeners() {
    // A handler may own something that removes its own listener from this source as it dies
    // (a behaviour carried by its element); it must find our map already empty, not half cleared.
    auto dropped = std::move(listeners_);
    // A moved-from map is only promised to be valid, not empty.
    listeners_.clear();
    std::vector<std::string> types;
    for (auto& [type, list] : dropped) {
        for (auto& e : list) e->removed = true;
        types.push_back(type);
    }
    // Handlers die here, after every entry is marked, so a delivery still holding a snapshot runs
    // none of them.
    dropped.clear();
    for (auto& t : types) listenersChanged(t);
}

void EventSource::deliver(Event& event, std::uint64_t serialLimit) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return;
    auto snapshot = it->second;  // the list may change while listeners run
    std::weak_ptr<const void> life = life_;
    for (auto& entry : snapshot) {
        if (entry->removed || entry->serial > serialLimit) continue;
        if (entry->ownerGone()) {
            // The entry is not marked removed, so its key still names this very entry and not a
            // successor.
            removeListener(event.type(), entry->key);
            continue;
        }
        event.currentTarget_ = this;
        auto handler = entry->handler;  // the entry may be removed (and its handler freed) inside
        guarded(event.type().c_str(), [&] { handler(event); });
        // The life token is a local copy, so it can be asked even when this source is gone.
        // stoppedNow_ cuts this list short, while dispatch reads stopped_ only between nodes.
        if (event.stoppedNow_ || life.expired()) break;  // stopped, or a listener destroyed us
    }
}

bool EventSource::dispatch(Event& event) {
    if (event.delivering_) {
        // Resetting it would let the rest of its delivery see this target, or forget its stop.
        auto copy = event.clone();
        const Event& made = *copy;
        if (typeid(made) != typeid(event))
            throw std::logic_error("event \"" + event.type() + "\" is being delivered and its class (" +
                                   typeid(event).name() + ") cannot clone itself to be sent again");
        // Stops and prevention are recorded on the copy; the caller learns of them only through
        // the result.
        return dispatch(*copy);
    }
    // The target stays set after a dispatch, which marks the event as used. A fresh event is not
    // reset.
    if (event.target_ != nullptr) event.resetDelivery();
    event.target_ = this;
    // Clears the flag on every way out, exceptions included, so the event can be sent again.
    struct Delivering {
        Event& e;
        explicit Delivering(Event& event) : e(event) { e.delivering_ = true; }
        ~Delivering() { e.delivering_ = false; }
    } delivering(event);
    // If the next serial is 8, the limit is 7: a listener added by a handler gets 8 and waits for
    // a later event.
    const std::uint64_t serialLimit = nextSerial - 1;

    // Fix the path now, and keep every node on it alive until we are done.
    std::vector<EventSource*> path{this};
    std::vector<std::shared_ptr<const void>> alive{keepAlive()};
    if (event.bubbles()) {
        for (EventSource* p = bubbleParent(); p != nullptr; p = p->bubbleParent()) {
            path.push_back(p);
            alive.push_back(p->keepAlive());
        }
    }
    std::vector<std::weak_ptr<const void>> lives;
    lives.reserve(path.size());
    for (auto* p : path) lives.push_back(p->life_);

    for (std::size_t i = 0; i < path.size(); ++i) {
        // A vanished node is passed over, but those above it still get the event.
        if (lives[i].expired()) continue;  // not kept alive by anyone and already gone
        path[i]->deliver(event, serialLimit);
        if (event.stopped_) break;
    }
    // From here on only the event is touched, since a handler may have destroyed this source.
    event.currentTarget_ = nullptr;
    return !event.prevented_;
}

bool EventSource::dispatch(const std::string& type, bool bubbles) {
    Event e(type, bubbles);
    return dispatch(e);
}

void ListenerGuard::add(EventSource& source, const std::string& type, Handler handler, int priority) {
    add(source, type, ListenerKey::unique(), std::move(handler), priority);
}

// Only a listener really added is recorded, so a refused duplicate stays with whoever added it
// first.
void ListenerGuard::add(EventSource& source, const std::string& type, ListenerKey key, Handler handler,
                        int priority) {
    if (source.addListener(type, key, std::move(handler), priority))
        items_.push_back({&source, source.lifeToken(), type, key});
}

void ListenerGuard::remove(EventSource& source, const std::string& type) {
    std::erase_if(items_, [&](Item& it) {
        if (it.source != &source || it.type != type) return false;
        if (!it.life.expired()) it.source->removeListener(it.type, it.key);
        return true;
    });
}

void ListenerGuard::clear() {
    // Taking the items out first means that code run by a removal finds this guard already empty.
    auto items = std::move(items_);
    items_.clear();
    for (auto& it : items)
        if (!it.life.expired()) it.source->removeListener(it.type, it.key);
}

// An empty sink brings back the output to standard error.
void setErrorSink(ErrorSink sink) {
    errorSink() = std::move(sink);
}

void reportError(const std::string& where, const std::string& message) {
    if (errorSink())
        errorSink()(where, message);
    else
        std::cerr << "[error] " << where << ": " << message << std::endl;
}

// The sink runs inside the catch block, so an exception it throws leaves this function.
void guarded(const char* where, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportError(where, e.what());
    } catch (...) {
        reportError(where, "unknown exception");
    }
}

}  // namespace rt
