#pragma once
// Events and event sources: synchronous delivery by descending priority, then order of addition,
// with bubbling through a path that is fixed (and kept alive) when the dispatch starts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace rt {

class EventSource;

class Event {
  public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventSource* target() const { return target_; }
    EventSource* currentTarget() const { return currentTarget_; }

    // No object after the current one on the path hears the event.
    void stopPropagation() { stopped_ = true; }
    // Not even the listeners after this one on the current object.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }
    void preventDefault() {
        if (cancelable_) prevented_ = true;
    }
    bool defaultPrevented() const { return prevented_; }

    // A fresh copy of the whole event (subclasses copy their own fields), ready to dispatch again.
    virtual std::unique_ptr<Event> clone() const;

  protected:
    // For subclasses' clone(): copy everything, then clear the delivery state.
    void resetDelivery();

  private:
    friend class EventSource;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventSource* target_ = nullptr;
    EventSource* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
    bool delivering_ = false;
};

// The identity of a listener, so that adding it twice changes nothing and removing finds it:
// an owner pointer plus a tag (a member function pointer's bytes, or a number).
struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> tag{};

    bool operator==(const ListenerKey&) const = default;

    static ListenerKey of(const void* owner, std::uint64_t id) {
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.tag.data(), &id, sizeof id);
        return k;
    }
    template <class T, class M>
    static ListenerKey of(const T* owner, M member) {
        static_assert(sizeof(M) <= 16, "member pointer too large for a listener key");
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.tag.data(), &member, sizeof member);
        k.tag[15] ^= 0x5a;  // keeps member keys apart from numeric keys of the same owner
        return k;
    }
    // A key no other listener has.
    static ListenerKey unique();
};

using Handler = std::function<void(Event&)>;

class EventSource {
  public:
    EventSource();
    virtual ~EventSource();
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    // Adds a listener; returns false (and changes nothing) when (type, key) is registered already.
    bool addListener(const std::string& type, ListenerKey key, Handler handler, int priority = 0);
    // Adds a listener under a fresh key and returns the key for removal.
    ListenerKey on(const std::string& type, Handler handler, int priority = 0);
    // As above, for a listener that ends with its owner: once ownerLife expires the handler is
    // never called again, the entry goes away, and the key is free for a new owner.
    bool addListener(const std::string& type, ListenerKey key, Handler handler, int priority,
                     std::weak_ptr<const void> ownerLife);
    // Calls obj's member for each event of this type. When obj is an event source itself, the
    // listener ends with it (it is never called once obj is destroyed); any other obj must be
    // unlistened before it dies.
    template <class T, class E = Event>
    bool listen(const std::string& type, T* obj, void (T::*member)(E&), int priority = 0) {
        Handler call = [obj, member](Event& e) {
            if (auto* typed = dynamic_cast<E*>(&e)) (obj->*member)(*typed);
        };
        const ListenerKey key = ListenerKey::of(obj, member);
        if constexpr (std::is_base_of_v<EventSource, T>)
            return addListener(type, key, std::move(call), priority, obj->lifeToken());
        else
            return addListener(type, key, std::move(call), priority);
    }
    bool removeListener(const std::string& type, ListenerKey key);
    template <class T, class E = Event>
    bool unlisten(const std::string& type, T* obj, void (T::*member)(E&)) {
        return removeListener(type, ListenerKey::of(obj, member));
    }
    bool hasListener(const std::string& type) const;
    bool hasListener(const std::string& type, ListenerKey key) const;
    void removeAllListeners();

    // Delivers the event at this object, then (if it bubbles) at every object of the parent path.
    // Each listener runs guarded: an exception is reported and the delivery goes on.
    // Returns false when a listener prevented the default. An event still being delivered is not
    // disturbed: a fresh clone() of it goes out instead (an event class that does not clone
    // itself is refused with std::logic_error).
    bool dispatch(Event& event);
    bool dispatch(Event&& event) { return dispatch(static_cast<Event&>(event)); }
    // Shorthand: dispatch a plain event of this type.
    bool dispatch(const std::string& type, bool bubbles = false);

    // Expires when this source is destroyed, however it is owned. Timers, tweens and guards
    // hold it so that they never call into a dead object.
    std::weak_ptr<const void> lifeToken() const { return life_; }

    // Process-wide counts of the sources alive and of the listeners registered on them, so that
    // a long run can show nothing piles up.
    static std::size_t liveSources();
    static std::size_t liveListeners();

  protected:
    // The next object on the bubbling path (display objects return their parent).
    virtual EventSource* bubbleParent() const { return nullptr; }
    // Something that keeps this object alive while a dispatch passes through it.
    virtual std::shared_ptr<const void> keepAlive() const { return nullptr; }
    // Hooks for subclasses that care which types are listened for (frame events).
    virtual void listenersChanged(const std::string& /*type*/) {}

  private:
    struct Counted {
        Counted();
        Counted(const Counted&);
        ~Counted();
    };
    struct Entry {
        ListenerKey key;
        Handler handler;
        int priority;
        std::uint64_t serial;
        bool removed = false;
        bool mortal = false;  // ends with ownerLife
        std::weak_ptr<const void> ownerLife;
        Counted counted{};
        bool ownerGone() const { return mortal && ownerLife.expired(); }
    };
    void deliver(Event& event, std::uint64_t serialLimit);
    std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
    std::shared_ptr<const void> life_;
};

// Removes every listener it added when it goes away, and skips sources that died first.
// Owners keep one so their listeners on other objects never outlive them.
class ListenerGuard {
  public:
    ListenerGuard() = default;
    ~ListenerGuard() { clear(); }
    ListenerGuard(const ListenerGuard&) = delete;
    ListenerGuard& operator=(const ListenerGuard&) = delete;

    void add(EventSource& source, const std::string& type, Handler handler, int priority = 0);
    void add(EventSource& source, const std::string& type, ListenerKey key, Handler handler,
             int priority = 0);
    void remove(EventSource& source, const std::string& type);
    void clear();

  private:
    struct Item {
        EventSource* source;
        std::weak_ptr<const void> life;
        std::string type;
        ListenerKey key;
    };
    std::vector<Item> items_;
};

// Where guarded entries (listeners, timers, tween callbacks, frame scripts) report errors.
// By default they go to stderr; tests swap in a collector.
using ErrorSink = std::function<void(const std::string& where, const std::string& message)>;
void setErrorSink(ErrorSink sink);
void reportError(const std::string& where, const std::string& message);
// Runs f, reporting any exception instead of letting it through.
void guarded(const char* where, const std::function<void()>& f);

}  // namespace rt
