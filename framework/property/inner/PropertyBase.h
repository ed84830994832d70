#pragma once
// The base of every UI behaviour. A behaviour is attached to one element by PropertyManager,
// which runs its attach hook (init); its detach hook (dispose) undoes what init did and ends with
// the base step: forget the element, then send "disposed" on the behaviour.
//
// The hooks and the two fields are for PropertyManager and the behaviour classes only, so they
// are protected here and PropertyManager is a friend: screens and scenes go through the registry.
//
// Lifetimes: behaviours live in shared_ptrs (std::make_shared). While attached, a behaviour is
// carried by its element (a holder entry among the element's listeners), so it lives exactly as
// long as the element keeps it; the behaviour holds the element only weakly. Every handler a
// behaviour installs holds the behaviour weakly, and the behaviour's own listeners on other
// objects go away with it, so nothing of a dead behaviour can run.
#include <memory>
#include <string>

#include "property/inner/IProperty.h"
#include "rt/display.h"
#include "rt/event.h"

class PropertyManager;

class PropertyBase : public rt::EventSource,
                     public IProperty,
                     public std::enable_shared_from_this<PropertyBase> {
  public:
    static constexpr const char* DISPOSED = "disposed";

    PropertyBase() = default;
    ~PropertyBase() override;

    std::shared_ptr<rt::DisplayObject> ui() const override { return _ui.lock(); }

    // While attached, the element first dispatches a clone of the event (so its listeners hear
    // it first), then the behaviour dispatches the event itself; the second result is returned.
    bool dispatchEvent(rt::Event& event) override;
    bool dispatchEvent(rt::Event&& event) { return dispatchEvent(static_cast<rt::Event&>(event)); }

  protected:
    friend class PropertyManager;

    // Attach hook: runs only inside PropertyManager::addProperty, after _id and _ui are set.
    virtual void init() {}
    // Detach hook. The base step: forget the element (and stop being carried by it), then send
    // "disposed", which makes the registry forget the behaviour.
    virtual void dispose();

    // Listens on source with a handler that reaches this behaviour only while it is alive. The
    // key is (this, member), so adding the same listener again changes nothing.
    template <class T, class E = rt::Event>
    void listenTo(rt::EventSource& source, const std::string& type, void (T::*member)(E&), int priority = 0) {
        std::weak_ptr<T> weak = std::static_pointer_cast<T>(shared_from_this());
        listeners_.add(
            source, type, rt::ListenerKey::of(static_cast<T*>(this), member),
            [weak, member](rt::Event& e) {
                auto self = weak.lock();  // keeps the behaviour alive through its own handler
                if (!self) return;
                if (auto* typed = dynamic_cast<E*>(&e)) ((*self).*member)(*typed);
            },
            priority);
    }
    void stopListening(rt::EventSource& source, const std::string& type) { listeners_.remove(source, type); }

    // A weak handle of the behaviour as its own class, for tween and timer callbacks.
    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    std::string _id;
    std::weak_ptr<rt::DisplayObject> _ui;

  private:
    // Only behaviours send their events, and they send them through dispatchEvent.
    using rt::EventSource::dispatch;

    // The element carries the behaviour while it is attached (see the top of this file).
    void holdBy(rt::DisplayObject& element);
    void releaseHold();

    rt::ListenerGuard listeners_;
    std::weak_ptr<rt::DisplayObject> holder_;
};
