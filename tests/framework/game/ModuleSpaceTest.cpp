// A module space: per-load state, and everything made through it stopping when it ends.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "rt/clip.h"
#include "utils/GameUtils.h"

namespace {

// The value starts at 0, so a space that still reads 0 after another was set to 5 must hold its
// own instance.
struct Counter {
    int value = 0;
};
// There is no default constructor, so state<MadeFromSpace>() works only because the space passes
// itself in when it makes the object.
struct MadeFromSpace {
    explicit MadeFromSpace(ModuleSpace& s) : space(&s) {}
    ModuleSpace* space;
};
// Records its destruction, to check the order in which a space lets its state go.
struct Noted {
    // The pointer is used unchecked: order must be set before the object dies, and the vector must
    // outlive it.
    ~Noted() { order->push_back(name); }
    std::vector<std::string>* order = nullptr;
    std::string name;
};
// State is looked up by type, so two entries in one space need two distinct types; asking for the
// same type again returns the same object.
struct NotedA : Noted {};
struct NotedB : Noted {};

class ModuleSpaceTest : public GameTest {};

TEST_F(ModuleSpaceTest, StateIsPerSpaceAndMadeOnFirstUse) {
    // Both spaces share a name on purpose, which shows that state belongs to the space object and
    // not to its name.
    auto first = ModuleSpace::create("Mod", nullptr);
    auto second = ModuleSpace::create("Mod", nullptr);
    first->state<Counter>().value = 5;
    EXPECT_EQ(first->state<Counter>().value, 5);
    EXPECT_EQ(second->state<Counter>().value, 0);
    EXPECT_EQ(first->state<MadeFromSpace>().space, first.get());
}

TEST_F(ModuleSpaceTest, EndingDestroysStateNewestFirst) {
    // Declared before the space so that it is still there when the destructors write to it.
    std::vector<std::string> order;
    auto space = ModuleSpace::create("Mod", nullptr);
    // The first call to state() makes the object, so these calls fix the creation order: a, then
    // b, hence "b", "a" on ending.
    auto& a = space->state<NotedA>();
    a.order = &order;
    a.name = "a";
    auto& b = space->state<NotedB>();
    b.order = &order;
    b.name = "b";
    space->end();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(space->ended());
}

TEST_F(ModuleSpaceTest, CurrentIsTheInnermostScopeThenTheNewestLiveSpaceThenMain) {
    EXPECT_TRUE(ModuleSpace::current().isMain());
    auto older = ModuleSpace::create("Older", nullptr);
    auto newer = ModuleSpace::create("Newer", nullptr);
    EXPECT_EQ(&ModuleSpace::current(), newer.get());
    {
        // An open scope outranks age: the older space becomes current although the newer one is
        // still live.
        ModuleSpace::Scope scope(*older);
        EXPECT_EQ(&ModuleSpace::current(), older.get());
    }
    newer->end();
    EXPECT_EQ(&ModuleSpace::current(), older.get());
    older->end();
    EXPECT_TRUE(ModuleSpace::current().isMain());
}

TEST_F(ModuleSpaceTest, CallbacksRunInsideTheirSpace) {
    auto level = ModuleSpace::create("Level", nullptr);
    // Being the newest live space, this one would be current in every callback below if the
    // callbacks did not enter their own space first.
    auto front = ModuleSpace::create("Mini", nullptr);  // in front, like a mini game over a level
    std::vector<const ModuleSpace*> seen;
    auto note = [&] { seen.push_back(&ModuleSpace::current()); };
    level->after(10, note);
    level->post(note);
    level->listen(*stage, "ping", [&](rt::Event&) { note(); });
    auto guarded = level->guard([&](int) { note(); });
    // Runs both the 10 ms timer and the posted call; the dispatch and the direct call add two
    // more, giving the four entries expected.
    loop.advance(10);
    stage->dispatch("ping");
    guarded(1);
    EXPECT_EQ(seen, (std::vector<const ModuleSpace*>(4, level.get())));
}

TEST_F(ModuleSpaceTest, NothingMadeThroughASpaceRunsAfterItEnds) {
    auto space = ModuleSpace::create("Mod", nullptr);
    int runs = 0;
    auto target = rt::make<rt::Sprite>();
    auto sound = std::make_shared<rt::SoundData>();
    sound->name = "loop";
    sound->samples.assign(44100 * 2 * 10, 0);
    space->after(100, [&] { ++runs; });
    space->every(20, [&] { ++runs; });
    space->post([&] { ++runs; });
    rt::TweenOptions options;
    options.onComplete = [&] { ++runs; };
    space->tween(*target, 0.2, {{rt::Prop::X, 10}}, options);
    space->listen(*stage, "ping", [&](rt::Event&) { ++runs; });
    auto channel = space->play(sound, 1000);
    // The wrapper stays callable after the space ends, but then skips the function inside it.
    std::function<void()> handedOut = space->guard([&] { ++runs; });

    space->end();
    // Long enough to expose survivors: the 100 ms timer would come due once and the 20 ms one
    // about 25 times.
    loop.advance(500);
    stage->dispatch("ping");
    handedOut();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(channel->playing());
    // The test still holds the target, so an unmoved x shows that the tween itself stopped, not
    // just its completion callback.
    EXPECT_EQ(target->x(), 0);
    // Ending takes the listener off the stage, which outlives the space, instead of leaving a dead
    // entry there.
    EXPECT_FALSE(stage->hasListener("ping"));
}

TEST_F(ModuleSpaceTest, EndingSilencesWhatIsLeftOfTheModulesTree) {
    auto space = ModuleSpace::create("Mod", nullptr);
    auto root = rt::make<rt::Sprite>();
    auto clip = rt::make<rt::Clip>();
    root->addChild(clip);
    // The tween and the listener below are made without the space, so this root is its only way to
    // reach them when it ends.
    space->setRoot(root);
    int runs = 0;
    rt::TweenOptions options;
    options.onComplete = [&runs, root] { ++runs; };  // holds the tree alive on purpose
    rt::tweenTo(*clip, 0.1, {{rt::Prop::X, 10}}, options);
    clip->on("custom", [&](rt::Event&) { ++runs; });
    space->end();
    loop.advance(300);
    clip->dispatch("custom");
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(clip->isPlaying());
}

// Classes by full name: a module's code finds its own art symbols and the document classes;
// a sound is defined but is no class; an unknown name is a lookup error.
TEST_F(ModuleSpaceTest, ResourceClassesAreFoundByFullNameInTheRunningModulesSpace) {
    startGame();
    auto space = ModuleSpace::create(
        TestLevel::CLASS_NAME, ModuleLoader::openPack((application.path() / "swfs" / LEVEL_PACK).string()));
    {
        // getResClass takes just a name and looks it up in the current space, so the scope decides
        // whose symbols are found.
        ModuleSpace::Scope scope(*space);
        std::optional<ResClass> scene = GameUtils::getResClass(TestLevel::SCENE);
        ASSERT_TRUE(scene.has_value());
        EXPECT_EQ(scene->kind(), ResClass::Kind::Symbol);
        auto made = scene->create();
        auto* container = made ? made->as<rt::Container>() : nullptr;
        ASSERT_NE(container, nullptr);
        EXPECT_NE(container->childByName("sky"), nullptr);
        // The first instance is still held, so a new one cannot happen to reuse its address and
        // make this check misleading.
        EXPECT_NE(scene->create(), made);  // a new instance each time

        std::optional<ResClass> document = GameUtils::getResClass(TestLevel::CLASS_NAME);
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ(document->kind(), ResClass::Kind::DocumentClass);
        EXPECT_NE(dynamic_cast<TestLevel*>(document->create().get()), nullptr);

        EXPECT_FALSE(GameUtils::getResClass(TestLevel::TRACK).has_value());
        EXPECT_THROW(GameUtils::getResClass("TestLevel_NoSuchSymbol"), ResClassLookupError);
        EXPECT_THROW(GameUtils::getResClass(""), ResClassLookupError);
    }
    // Once the module is unloaded its symbols are not defined; the document classes still are.
    space->end();
    space.reset();
    EXPECT_THROW(GameUtils::getResClass(TestLevel::SCENE), ResClassLookupError);
    EXPECT_TRUE(GameUtils::getResClass(TestLevel::CLASS_NAME).has_value());
}

}  // namespace

namespace {

TEST(ModuleRegistryTest, ClassesAreRegisteredOnceAndMadeByName) {
    EXPECT_TRUE(ModuleRegistry::has(TestLevel::CLASS_NAME));
    // A second registration under the same name throws; it does not replace the first factory.
    EXPECT_THROW(ModuleRegistry::add(TestLevel::CLASS_NAME, ModuleRegistry::factoryOf<TestLevel>()),
                 std::logic_error);
    // Making a space does not check the name; an unregistered class fails only when the registry
    // is asked to create it.
    auto space = ModuleSpace::create("NoSuchClass", nullptr);
    EXPECT_THROW(ModuleRegistry::create("NoSuchClass", *space), std::runtime_error);
    space->end();
}

}  // namespace
