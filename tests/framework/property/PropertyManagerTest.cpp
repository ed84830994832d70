/*
 * Attaches behaviours to boxes through PropertyManager and checks what the registry holds
 * afterwards. Attaching files a behaviour under an id and runs its init hook; removing it runs the
 * dispose hook and frees the id. Most checks compare the hook log, shared by the probes of one
 * test, because the order of the hooks matters as much as the final state. Other tests let
 * elements go without a removal, where the registry must forget their behaviours without running a
 * hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BehaviourFixture.h"
#include "property/PropertyEvent.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "property/core/DragableProperty.h"

namespace {

// A behaviour that writes its hooks into a shared log and counts the presses it hears.
class ProbeProperty : public PropertyBase {
  public:
    // The log is kept by reference, so it has to outlive the probe.
    ProbeProperty(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

    const std::string& id() const { return _id; }
    // Makes the protected hook callable, so a test can end a behaviour without asking the
    // registry.
    void endItself() { dispose(); }

    bool failOnInit = false;
    bool failOnDispose = false;
    // Runs after the log entry and before the probe lets go of its element, so a test can change
    // the registry in the middle of a detach.
    std::function<void()> duringDispose;
    int presses = 0;

  protected:
    void init() override {
        log_.push_back(name_ + ":init");
        if (auto element = ui()) listenTo(*element, rt::events::PRESS, &ProbeProperty::onPress);
        // Thrown after the log entry and the listener, so a failed init leaves a probe that is
        // already listening for presses.
        if (failOnInit) throw std::runtime_error("init failed");
    }
    void dispose() override {
        log_.push_back(name_ + ":dispose");
        if (duringDispose) duringDispose();
        // Leaves before the listener is removed and before the base class has done its part, so
        // the registry has to cope with a half finished detach.
        if (failOnDispose) throw std::runtime_error("dispose failed");
        if (auto element = ui()) stopListening(*element, rt::events::PRESS);
        // Comes last because the lines above still need the element from ui().
        PropertyBase::dispose();
    }

  private:
    void onPress(rt::Event&) { ++presses; }
    std::vector<std::string>& log_;
    std::string name_;
};

class RegistryTest : public BehaviourTest {
  protected:
    std::shared_ptr<ProbeProperty> probe(const std::string& name) {
        return std::make_shared<ProbeProperty>(log, name);
    }
    std::vector<std::string> log;
};

TEST_F(RegistryTest, AttachWithoutElementRaisesAndChangesNothing) {
    auto holder = probe("holder");
    auto element = box(50, 50);
    PropertyManager::addProperty(element, holder, "panel");
    // Drops the holder's init entry, so that anything found in the log later was caused by the
    // refused attach.
    log.clear();

    auto other = probe("other");
    try {
        // The id is already held. The null element has to be refused before the holder is
        // detached, or the failed call would cost the panel its behaviour.
        PropertyManager::addProperty(static_cast<rt::DisplayObject*>(nullptr), other, "panel");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The target ui should not be null!");
    }
    EXPECT_EQ(PropertyManager::getProperty("panel"), holder);
    EXPECT_EQ(holder->ui(), element);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PropertyManager::size(), 1u);
}

TEST_F(RegistryTest, AttachUnderHeldIdDetachesTheHolderFirst) {
    auto first = probe("first");
    auto second = probe("second");
    PropertyManager::addProperty(box(50, 50), first, "gameOver");
    PropertyManager::addProperty(box(50, 50), second, "gameOver");

    // The old holder is fully detached before the new one starts, so two behaviours never run
    // under one id at the same time.
    EXPECT_EQ(log, (std::vector<std::string>{"first:init", "first:dispose", "second:init"}));
    EXPECT_EQ(PropertyManager::getProperty("gameOver"), second);
    EXPECT_EQ(first->ui(), nullptr);
    EXPECT_EQ(PropertyManager::size(), 1u);
}

TEST_F(RegistryTest, AttachingTheHolderAgainUnderItsIdDetachesAndAttachesIt) {
    auto element = box(50, 50);
    auto once = probe("p");
    PropertyManager::addProperty(element, once, "x");
    PropertyManager::addProperty(element, once, "x");
    // The same object under the same id is neither skipped nor filed twice: it goes through a
    // whole detach and a new attach.
    EXPECT_EQ(log, (std::vector<std::string>{"p:init", "p:dispose", "p:init"}));
    EXPECT_EQ(PropertyManager::getProperty("x"), once);
    EXPECT_EQ(PropertyManager::size(), 1u);
}

TEST_F(RegistryTest, AutomaticIdsCarryThePrefixAndAFractionAndNeverRepeat) {
    auto a = probe("a");
    auto b = probe("b");
    PropertyManager::addProperty(box(10, 10), a);
    // An empty id counts as no id, so this one gets an automatic id as well.
    PropertyManager::addProperty(box(10, 10), b, "");
    for (auto* id : {&a->id(), &b->id()}) {
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix.
        ASSERT_EQ(id->rfind("tallomir_", 0), 0u) << *id;
        // The prefix is 9 characters long, so "tallomir_0.25" would leave "0.25" to be read as a
        // number.
        double fraction = std::stod(id->substr(9));
        EXPECT_GE(fraction, 0.0);
        EXPECT_LT(fraction, 1.0);
    }
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(PropertyManager::getProperty(a->id()), a);

    std::set<std::string> seen;
    // The insert reports false for a value already in the set, so a single repeat among the 20000
    // ids fails the test.
    for (int i = 0; i < 20000; ++i) EXPECT_TRUE(seen.insert(PropertyManager::makeAutoId()).second);
}

TEST_F(RegistryTest, ReattachGivesANewIdAndKeepsOneListenerOfEachKind) {
    auto element = box(50, 50);
    auto p = probe("p");
    PropertyManager::addProperty(element, p);
    // A copy is needed, as id() returns a reference to the member that the next attach overwrites.
    const std::string firstId = p->id();
    PropertyManager::addProperty(element, p);

    EXPECT_NE(p->id(), firstId);
    EXPECT_EQ(PropertyManager::getProperty(firstId), nullptr);
    EXPECT_EQ(PropertyManager::getProperty(p->id()), p);
    EXPECT_EQ(PropertyManager::size(), 1u);
    tap({10, 10});
    // A press listener left over from the first attach would make this 2.
    EXPECT_EQ(p->presses, 1);

    // One "disposed" listener too: a single removal forgets it, and a second finds nothing.
    PropertyManager::removeProperty(p);
    EXPECT_EQ(PropertyManager::size(), 0u);
}

TEST_F(RegistryTest, RemovalByElementTakesEveryBehaviourOfThatElementOnly) {
    auto item = box(50, 50);
    auto other = box(50, 50, 100, 0);
    auto button = std::make_shared<ButtonProperty>(soundNamed("tap"));
    auto p = probe("p");
    auto q = probe("q");
    PropertyManager::addProperty(item, button);
    PropertyManager::addProperty(item, p);
    PropertyManager::addProperty(other, q, "keep");

    // Goes by the element, so both automatic ids are found without being known here, while the
    // behaviour on the other box stays.
    PropertyManager::removeProperty(item.get());
    EXPECT_EQ(button->ui(), nullptr);
    EXPECT_EQ(p->ui(), nullptr);
    EXPECT_EQ(PropertyManager::getProperty("keep"), q);
    EXPECT_EQ(PropertyManager::size(), 1u);

    PropertyManager::removeProperty(box(5, 5).get());  // carries nothing: nothing happens
    EXPECT_EQ(PropertyManager::size(), 1u);
}

TEST_F(RegistryTest, RemovalByElementWalksWhatItFoundWhileHooksChangeTheList) {
    auto item = box(50, 50);
    auto first = probe("first");
    auto second = probe("second");
    auto late = probe("late");
    PropertyManager::addProperty(item, first);
    PropertyManager::addProperty(item, second);
    // The first detach takes the second away itself and attaches a new behaviour to the item.
    first->duringDispose = [&] {
        PropertyManager::removeProperty(second);
        PropertyManager::addProperty(item, late, "late");
    };
    PropertyManager::removeProperty(item.get());

    // The second probe was in the list found at the start but is disposed only once, since the
    // nested removal got there first. The late one was not in that list, so it stays attached
    // although it sits on the same item.
    EXPECT_EQ(log, (std::vector<std::string>{"first:init", "second:init", "first:dispose", "second:dispose",
                                             "late:init"}));
    EXPECT_EQ(PropertyManager::getProperty("late"), late);
    EXPECT_EQ(late->ui(), item);
}

TEST_F(RegistryTest, FailingHooks) {
    // A failing detach hook does not stop a removal.
    auto failing = probe("failing");
    failing->failOnDispose = true;
    PropertyManager::addProperty(box(10, 10), failing, "f");
    // The hook throws before the base class runs, yet the id is freed and the caller sees no
    // error.
    EXPECT_NO_THROW(PropertyManager::removeProperty("f"));
    EXPECT_EQ(PropertyManager::getProperty("f"), nullptr);
    EXPECT_EQ(PropertyManager::size(), 0u);

    // A failing attach hook reaches the caller; the behaviour stays registered until removed.
    auto broken = probe("broken");
    broken->failOnInit = true;
    auto element = box(10, 10);
    // The probe is filed before its init hook runs, so the error leaves it in the registry with
    // its element set.
    EXPECT_THROW(PropertyManager::addProperty(element, broken, "b"), std::runtime_error);
    EXPECT_EQ(PropertyManager::getProperty("b"), broken);
    EXPECT_EQ(broken->ui(), element);
    // The half started probe can still be found through its element, and its dispose hook runs as
    // usual.
    PropertyManager::removeProperty(element.get());
    EXPECT_EQ(log.back(), "broken:dispose");
    EXPECT_EQ(PropertyManager::size(), 0u);

    // dispose() lets a hook's error through.
    auto again = probe("again");
    again->failOnDispose = true;
    PropertyManager::addProperty(box(10, 10), again);
    EXPECT_THROW(PropertyManager::dispose(), std::runtime_error);
}

TEST_F(RegistryTest, RemovalsThatFindNothingDoNothing) {
    auto p = probe("p");
    PropertyManager::addProperty(box(10, 10), p, "p");
    // An unknown id, an empty one and a null are all accepted and leave the one held behaviour
    // alone.
    PropertyManager::removeProperty("nobody");
    PropertyManager::removeProperty("");
    PropertyManager::removeProperty(nullptr);
    PropertyManager::removeProperty(std::string());
    EXPECT_EQ(PropertyManager::getProperty(""), nullptr);
    EXPECT_EQ(PropertyManager::getProperty("p"), p);

    // A behaviour never attached, or detached already: its hook runs and changes nothing.
    auto button = std::make_shared<ButtonProperty>(soundNamed("tap"));
    auto drag = std::make_shared<DragableProperty>(false, true);
    // Neither of these two has an element yet, so their dispose hooks must cope with a null ui().
    PropertyManager::removeProperty(button);
    PropertyManager::removeProperty(drag);
    PropertyManager::addProperty(box(10, 10), drag);
    PropertyManager::removeProperty(drag);
    PropertyManager::removeProperty(drag);
    EXPECT_EQ(drag->ui(), nullptr);
    // The one left is the probe under "p".
    EXPECT_EQ(PropertyManager::size(), 1u);
}

TEST_F(RegistryTest, ABehaviourThatEndsItselfIsForgotten) {
    auto p = probe("p");
    PropertyManager::addProperty(box(10, 10), p, "self");
    int disposedHeard = 0;
    p->on(PropertyBase::DISPOSED, [&](rt::Event&) { ++disposedHeard; });
    // No removal is asked for: the registry learns of the end from the behaviour itself, and
    // listeners hear of it once.
    p->endItself();
    EXPECT_EQ(disposedHeard, 1);
    EXPECT_EQ(PropertyManager::getProperty("self"), nullptr);
    EXPECT_EQ(PropertyManager::size(), 0u);
}

TEST_F(RegistryTest, EventsReachTheElementFirstAsACopyButDisposedNever) {
    auto element = box(10, 10);
    auto p = probe("p");
    PropertyManager::addProperty(element, p);
    std::vector<std::string> order;
    Value seenOnElement;
    element->on(PropertyEvent::DRAG_START, [&](rt::Event& e) {
        order.push_back("element");
        auto* copy = dynamic_cast<PropertyEvent*>(&e);
        // A failed assertion here leaves only this handler, not the whole test.
        ASSERT_NE(copy, nullptr);
        seenOnElement = copy->data();
        // The element's copy names the element as its target, while the behaviour's own listeners
        // below see the behaviour as the target.
        EXPECT_EQ(e.target(), element.get());
    });
    p->on(PropertyEvent::DRAG_START, [&](rt::Event& e) {
        order.push_back("behaviour");
        EXPECT_EQ(e.target(), p.get());
    });
    element->on(PropertyBase::DISPOSED, [&](rt::Event&) { order.push_back("element heard disposed"); });
    p->on(PropertyBase::DISPOSED, [&](rt::Event&) { order.push_back("disposed"); });

    PropertyEvent event(PropertyEvent::DRAG_START, Value::record({{"tool", "tool4"}}));
    p->dispatchEvent(event);
    EXPECT_EQ(seenOnElement, Value::record({{"tool", "tool4"}}));
    PropertyManager::removeProperty(p);
    // The text "element heard disposed" is absent: the end of a behaviour is told to its own
    // listeners only.
    EXPECT_EQ(order, (std::vector<std::string>{"element", "behaviour", "disposed"}));

    // Detached: only the behaviour's own listeners hear it.
    order.clear();
    p->dispatchEvent(PropertyEvent(PropertyEvent::DRAG_START));
    EXPECT_EQ(order, (std::vector<std::string>{"behaviour"}));
}

TEST(PropertyEventTest, CloneCopiesEverything) {
    PropertyEvent event("dragRelease", Value::list({1, "two"}), true, true);
    auto copy = event.clone();
    // The cast shows that the clone is a PropertyEvent too and not just a plain event, which would
    // have lost the data.
    auto* typed = dynamic_cast<PropertyEvent*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->type(), "dragRelease");
    EXPECT_EQ(typed->data(), Value::list({1, "two"}));
    EXPECT_TRUE(typed->bubbles());
    EXPECT_TRUE(typed->cancelable());
    // With only a type given, the data is null and the event does not bubble.
    EXPECT_TRUE(PropertyEvent(PropertyEvent::DRAG_START).data().isNull());
    EXPECT_FALSE(PropertyEvent(PropertyEvent::DRAG_START).bubbles());
}

TEST_F(RegistryTest, ADroppedElementTakesItsBehavioursAlongSilently) {
    std::weak_ptr<ProbeProperty> watched;
    {
        auto element = box(10, 10);
        auto p = probe("p");
        PropertyManager::addProperty(element, p, "gone");
        // A weak pointer watches the probe without keeping it alive.
        watched = p;
        // The parent holds the element as well, so it has to be taken out before the end of the
        // block can destroy it.
        element->removeFromParent();
    }
    EXPECT_TRUE(watched.expired());
    // The registry does not keep the element alive, and a lookup no longer finds what was attached
    // to it.
    EXPECT_EQ(PropertyManager::getProperty("gone"), nullptr);
    EXPECT_EQ(PropertyManager::size(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"p:init"}));  // no detach hook
}

TEST_F(RegistryTest, ABehaviourKeptElsewhereOutlivesItsElementUnseen) {
    auto p = probe("p");
    int disposedHeard = 0;
    p->on(PropertyBase::DISPOSED, [&](rt::Event&) { ++disposedHeard; });
    {
        auto element = box(10, 10);
        PropertyManager::addProperty(element, p, "orphan");
        element->removeFromParent();
    }
    // The test still holds the probe, so it lives on, but without an element, an id in the
    // registry or a "disposed" event.
    EXPECT_EQ(p->ui(), nullptr);
    EXPECT_EQ(PropertyManager::getProperty("orphan"), nullptr);
    EXPECT_EQ(PropertyManager::size(), 0u);
    EXPECT_EQ(disposedHeard, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"p:init"}));

    // Its id is free again, and it can be attached anew.
    auto element = box(10, 10);
    PropertyManager::addProperty(element, p, "orphan");
    EXPECT_EQ(PropertyManager::getProperty("orphan"), p);
}

TEST_F(RegistryTest, ThousandsOfBehavioursOnDroppedElementsLeaveNothingBehind) {
    std::vector<std::weak_ptr<PropertyBase>> watched;
    for (int i = 0; i < 3000; ++i) {
        auto element = box(20, 20);
        auto button = std::make_shared<ButtonProperty>(soundNamed("tap"));
        auto drag = std::make_shared<DragableProperty>(false, true);
        auto p = probe("p");
        PropertyManager::addProperty(element, button);
        // Odd rounds use an automatic id and even rounds a named one, such as "drag4", so both
        // kinds are dropped in large numbers.
        PropertyManager::addProperty(element, drag, i % 2 ? "" : "drag" + std::to_string(i));
        PropertyManager::addProperty(element, p);
        watched.insert(watched.end(), {button, drag, p});
        // Every third round detaches first, so elements also go away with nothing left on them.
        if (i % 3 == 0) PropertyManager::removeProperty(element.get());
        if (i % 5 == 0) {
            stage->pointerDown({5, 5});  // a drag and a press under way when the element goes
            stage->pointerMove({8, 8});
        }
        element->removeFromParent();
        // The pointer is released after the element has gone, which ends the gesture before the
        // next box takes its place.
        if (i % 5 == 0) stage->pointerUp({8, 8});
        if (i % 7 == 0) loop.advance(10);
    }
    // Gives work still waiting in the loop time to run out, since it could be holding on to a
    // behaviour.
    loop.advance(500);
    EXPECT_EQ(PropertyManager::size(), 0u);
    for (auto& w : watched) EXPECT_TRUE(w.expired());
}

TEST_F(RegistryTest, DisposeDetachesEverything) {
    auto a = probe("a");
    auto b = probe("b");
    PropertyManager::addProperty(box(10, 10), a, "a");
    PropertyManager::addProperty(box(10, 10), b);
    PropertyManager::dispose();
    // The detaching follows the order of attaching, for named and automatic ids alike.
    EXPECT_EQ(log, (std::vector<std::string>{"a:init", "b:init", "a:dispose", "b:dispose"}));
    EXPECT_EQ(PropertyManager::size(), 0u);
    EXPECT_EQ(a->ui(), nullptr);
}

}  // namespace
