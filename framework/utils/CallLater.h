#pragma once
// Calls deferred to the next frame. Keyed calls: a callable waits at most once, with the
// arguments of its latest deferral. Listed calls: first in, first out, one per frame, after
// that frame's keyed calls. Frames are heard only while something waits.
#include <deque>
#include <utility>
#include <vector>

#include "rt/event.h"
#include "utils/Value.h"

namespace rt {
class Sprite;
}

class CallLater {
  public:
    explicit CallLater(bool pushIsExecute = false);
    ~CallLater();
    CallLater(const CallLater&) = delete;
    CallLater& operator=(const CallLater&) = delete;

    // The game's one instance (pushIsExecute false).
    static CallLater& instance();

    // Runs f on the next frame with these arguments; deferring a waiting f again replaces its
    // arguments, and it still runs once. A call deferred while keyed calls run waits for the
    // frame after.
    template <class... A>
    void callLater(const Callback& f, A&&... args) {
        deferKeyed(f, ValueList{Value(std::forward<A>(args))...});
    }
    // With pushIsExecute, calls f at once; otherwise lists it.
    template <class... A>
    void pushCallLater(const Callback& f, A&&... args) {
        deferListed(f, ValueList{Value(std::forward<A>(args))...});
    }
    void clearCallLater();
    void clearCallLaterStack();

    bool listening() const { return listening_; }

  private:
    // The never-shown source of frame events for every deferred call.
    static rt::Sprite& sprite();
    void deferKeyed(const Callback& f, ValueList args);
    void deferListed(const Callback& f, ValueList args);
    void startListening();
    void stopListening();
    void onFrame();

    bool pushIsExecute;
    std::vector<std::pair<Callback, ValueList>> laterFunMap;  // in order of first deferral
    std::deque<std::pair<Callback, ValueList>> callLaterStack;
    rt::ListenerKey frameKey_ = rt::ListenerKey::unique();
    bool listening_ = false;
};
