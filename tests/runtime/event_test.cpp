#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/event.h"

namespace {

using rt::Event;
using rt::EventSource;

class Recorder {
  public:
    std::vector<std::string> log;
    void onPing(Event&) { log.push_back("member"); }
};

TEST(Events, PriorityDescendingThenOrderOfAddition) {
    EventSource src;
    std::vector<std::string> log;
    src.on("ping", [&](Event&) { log.push_back("a0"); });
    src.on(
        "ping", [&](Event&) { log.push_back("b5"); }, 5);
    src.on("ping", [&](Event&) { log.push_back("c0"); });
    src.on(
        "ping", [&](Event&) { log.push_back("dmax"); }, 2147483647);
    src.dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"dmax", "b5", "a0", "c0"}));
}

TEST(Events, AddingTheSameListenerAgainChangesNothing) {
    EventSource src;
    Recorder r;
    EXPECT_TRUE(src.listen("ping", &r, &Recorder::onPing));
    EXPECT_FALSE(src.listen("ping", &r, &Recorder::onPing, 100));  // keeps place and priority
    src.dispatch("ping");
    EXPECT_EQ(r.log.size(), 1u);
    EXPECT_TRUE(src.unlisten("ping", &r, &Recorder::onPing));
    src.dispatch("ping");
    EXPECT_EQ(r.log.size(), 1u);
}

TEST(Events, ListenersAddedOrRemovedDuringDelivery) {
    EventSource src;
    std::vector<std::string> log;
    rt::ListenerKey late, victim;
    src.on("ping", [&](Event&) {
        log.push_back("first");
        late = src.on("ping", [&](Event&) { log.push_back("late"); });
        src.removeListener("ping", victim);
    });
    victim = src.on("ping", [&](Event&) { log.push_back("victim"); });
    src.dispatch("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    src.dispatch("ping");  // the late one hears the next delivery
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Events, StopImmediatelyAndErrorsAreContained) {
    EventSource src;
    std::vector<std::string> errors;
    rt::setErrorSink([&](const std::string&, const std::string& m) { errors.push_back(m); });
    int after = 0;
    src.on(
        "ping", [&](Event&) { throw std::runtime_error("boom"); }, 3);
    src.on(
        "ping", [&](Event& e) { e.stopImmediatePropagation(); }, 2);
    src.on(
        "ping", [&](Event&) { ++after; }, 1);
    src.dispatch("ping");
    rt::setErrorSink(nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"boom"}));
    EXPECT_EQ(after, 0);
}

// A bubbling event through target, middle and top, two listeners on each, stopped by the first
// listener of one of them: a stop lets that object's other listener run and no object above it;
// a stop-immediately ends delivery there and then. The next event goes all the way again.
TEST(Events, StopAndStopImmediatelyAlongABubblingPath) {
    enum class How { Stop, StopNow };
    struct Case {
        const char* at;
        How how;
        std::vector<std::string> heard;
    };
    const std::vector<std::string> all = {"target a", "target b", "middle a", "middle b", "top a", "top b"};
    const Case cases[] = {
        {"target", How::Stop, {"target a", "target b"}},
        {"target", How::StopNow, {"target a"}},
        {"middle", How::Stop, {"target a", "target b", "middle a", "middle b"}},
        {"middle", How::StopNow, {"target a", "target b", "middle a"}},
        {"top", How::Stop, all},
        {"top", How::StopNow, {"target a", "target b", "middle a", "middle b", "top a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at) + (c.how == How::Stop ? " stop" : " stop-immediately"));
        auto top = rt::make<rt::Sprite>(), middle = rt::make<rt::Sprite>(), target = rt::make<rt::Sprite>();
        top->addChild(middle);
        middle->addChild(target);
        std::vector<std::string> heard;
        bool stopping = true;
        for (auto& [name, object] : {std::pair{"target", target.get()}, std::pair{"middle", middle.get()},
                                     std::pair{"top", top.get()}}) {
            const std::string who = name;
            const bool stopsHere = who == c.at;
            object->on("ping", [&, who, stopsHere](Event& e) {
                heard.push_back(who + " a");
                EXPECT_EQ(e.target(), target.get());
                if (!stopsHere || !stopping) return;
                if (c.how == How::Stop)
                    e.stopPropagation();
                else
                    e.stopImmediatePropagation();
            });
            object->on("ping", [&, who](Event&) { heard.push_back(who + " b"); });
        }
        target->dispatch("ping", true);
        EXPECT_EQ(heard, c.heard);
        heard.clear();
        stopping = false;
        target->dispatch("ping", true);
        EXPECT_EQ(heard, all) << "a new event is not stopped";
    }
}

TEST(Events, CloneCopiesTypeAndFlagsButNotDelivery) {
    Event e("x", true, true);
    EventSource src;
    src.dispatch(e);
    auto c = e.clone();
    EXPECT_EQ(c->type(), "x");
    EXPECT_TRUE(c->bubbles());
    EXPECT_TRUE(c->cancelable());
    EXPECT_EQ(c->target(), nullptr);
}

TEST(Events, GuardRemovesItsListenersAndSurvivesDeadSources) {
    int heard = 0;
    EventSource kept;
    {
        rt::ListenerGuard guard;
        auto doomed = std::make_unique<EventSource>();
        guard.add(kept, "ping", [&](Event&) { ++heard; });
        guard.add(*doomed, "ping", [&](Event&) { ++heard; });
        doomed.reset();  // the guard must not touch it later
        kept.dispatch("ping");
    }
    kept.dispatch("ping");
    EXPECT_EQ(heard, 1);
}

// An owner that is an event source itself, counting its calls somewhere that outlives it.
class Owner : public EventSource {
  public:
    explicit Owner(int& calls) : calls_(&calls) {}
    void onPing(Event&) { ++*calls_; }

  private:
    int* calls_;
};

TEST(Events, AnOwnersListenerEndsWithTheOwner) {
    EventSource src;
    int calls = 0;
    auto owner = std::make_unique<Owner>(calls);
    ASSERT_TRUE(src.listen("ping", owner.get(), &Owner::onPing));
    src.dispatch("ping");
    owner.reset();  // without unlistening
    src.dispatch("ping");
    src.dispatch("ping");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(src.hasListener("ping")) << "the dead owner's listener stays registered";
}

TEST(Events, ANewOwnerAtADeadOwnersAddressCanListen) {
    EventSource src;
    int firstCalls = 0, secondCalls = 0;
    alignas(Owner) unsigned char place[sizeof(Owner)];
    auto* first = new (place) Owner(firstCalls);
    ASSERT_TRUE(src.listen("ping", first, &Owner::onPing));
    first->~Owner();
    auto* second = new (place) Owner(secondCalls);  // the same address, so the same key
    EXPECT_TRUE(src.listen("ping", second, &Owner::onPing));
    src.dispatch("ping");
    EXPECT_EQ(firstCalls + secondCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    second->~Owner();
}

// A listener on the target sends the event it is hearing on to another object (which bubbles
// to its parent), stopping it before or after that or not at all. The other object hears a
// fresh event that names it as target; the first delivery goes on with its own target and stops
// where it was stopped.
TEST(Events, AnEventSentAgainWhileBeingDeliveredGoesOutAsACopy) {
    enum class Stop { Before, After, Never };
    const struct {
        const char* title;
        Stop stop;
        std::vector<std::string> heard;
    } cases[] = {
        {"stopped before", Stop::Before, {"target", "other", "other's parent", "target again"}},
        {"stopped after", Stop::After, {"target", "other", "other's parent", "target again"}},
        {"never stopped", Stop::Never, {"target", "other", "other's parent", "target again", "parent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto parent = rt::make<rt::Sprite>(), target = rt::make<rt::Sprite>();
        auto otherParent = rt::make<rt::Sprite>(), other = rt::make<rt::Sprite>();
        parent->addChild(target);
        otherParent->addChild(other);
        std::vector<std::string> heard;
        target->on("ping", [&](Event& e) {
            heard.push_back("target");
            if (c.stop == Stop::Before) e.stopPropagation();
            other->dispatch(e);
            if (c.stop == Stop::After) e.stopPropagation();
        });
        target->on("ping", [&](Event& e) {
            heard.push_back("target again");
            EXPECT_EQ(e.target(), target.get());
            EXPECT_EQ(e.currentTarget(), target.get());
        });
        other->on("ping", [&](Event& e) {
            heard.push_back("other");
            EXPECT_EQ(e.target(), other.get());
            EXPECT_FALSE(e.propagationStopped());
        });
        otherParent->on("ping", [&](Event& e) {
            heard.push_back("other's parent");
            EXPECT_EQ(e.target(), other.get());
            EXPECT_EQ(e.currentTarget(), otherParent.get());
        });
        parent->on("ping", [&](Event& e) {
            heard.push_back("parent");
            EXPECT_EQ(e.target(), target.get());
        });
        Event e("ping", true);
        target->dispatch(e);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(e.target(), target.get());
    }
}

// An event class that does not clone itself would arrive cut down to a plain Event.
class Uncloned : public Event {
  public:
    Uncloned() : Event("ping") {}
};

TEST(Events, AnEventThatCannotCloneItselfIsNotSentAgainWhileBeingDelivered) {
    EventSource src, other;
    std::vector<std::string> errors;
    rt::setErrorSink([&](const std::string&, const std::string& m) { errors.push_back(m); });
    int otherHeard = 0;
    other.on("ping", [&](Event&) { ++otherHeard; });
    src.on("ping", [&](Event& e) { other.dispatch(e); });
    Uncloned e;
    src.dispatch(e);
    rt::setErrorSink(nullptr);
    EXPECT_EQ(otherHeard, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot clone itself"), std::string::npos) << errors[0];
    other.dispatch(e);  // once delivered, it may go out again as it is
    EXPECT_EQ(otherHeard, 1);
}

// The process-wide counts a long run compares: a listener counts while registered (however it
// goes: removed, cleared or with its source), a source while alive.
TEST(Events, LiveCountsFollowSourcesAndTheirListeners) {
    const std::size_t sources = EventSource::liveSources(), listeners = EventSource::liveListeners();
    auto a = std::make_unique<EventSource>();
    EventSource b;
    EXPECT_EQ(EventSource::liveSources(), sources + 2);
    const auto key = a->on("ping", [](Event&) {});
    a->on("pong", [](Event&) {});
    b.on("ping", [](Event&) {});
    b.on("pong", [](Event&) {});
    EXPECT_TRUE(b.addListener("ping", key, [](Event&) {}));
    EXPECT_FALSE(b.addListener("ping", key, [](Event&) {}));  // the same key twice counts once
    EXPECT_EQ(EventSource::liveListeners(), listeners + 5);
    a->removeListener("ping", key);
    EXPECT_EQ(EventSource::liveListeners(), listeners + 4);
    b.removeAllListeners();
    EXPECT_EQ(EventSource::liveListeners(), listeners + 1);
    a.reset();
    EXPECT_EQ(EventSource::liveListeners(), listeners);
    EXPECT_EQ(EventSource::liveSources(), sources + 1);
}

}  // namespace

namespace {

// Something a handler owns that takes its own listener off the source as it dies, the way a
// behaviour carried by its element does.
struct SelfRemover {
    rt::EventSource* source;
    rt::ListenerKey key;
    ~SelfRemover() { source->removeListener("ping", key); }
};

TEST(Events, RemovingAllListenersSurvivesHandlersThatUnlistenAsTheyDie) {
    rt::EventSource src;
    auto remover = std::make_shared<SelfRemover>();
    remover->source = &src;
    remover->key = src.on("ping", [owned = remover](rt::Event&) {});
    src.on("pong", [](rt::Event&) {});
    remover.reset();  // only the handler keeps it now
    src.removeAllListeners();
    EXPECT_FALSE(src.hasListener("ping"));
    EXPECT_FALSE(src.hasListener("pong"));
}

}  // namespace
