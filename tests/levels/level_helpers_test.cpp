// The level's names, its per-load context, its sound registry, the guide hand and the breathing.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "design/LevelNames.h"
#include "design/PlayerGuide.h"
#include "design/SneezeBreathing.h"
#include "rt/stage.h"
#include "rt/tween.h"

using level_test::originOf;
using level_test::standInPack;
using pramvale::LevelNames;
using pramvale::Musics;
using pramvale::PlayerGuide;
using pramvale::SneezeBreathing;

TEST(LevelNamesTest, EveryNameOfALevelBeginsWithItsModuleIdAndBadgesMoveWithTheLevel) {
    struct Case {
        int level;
        const char* moduleId;
        const char* partTwoOver;
        const char* badge4Item;
        const char* badge5Item;
    };
    // Badge 4 sits on the item with the level's own number and badge 5 on the next one, so level 4
    // uses mc4 and mc5, the last of the five.
    const Case cases[] = {{1, "PV027_Pramvale_1", "PV027_Pramvale_1_PartTwoOver", "mc1", "mc2"},
                          {2, "PV027_Pramvale_2", "PV027_Pramvale_2_PartTwoOver", "mc2", "mc3"},
                          {3, "PV027_Pramvale_3", "PV027_Pramvale_3_PartTwoOver", "mc3", "mc4"},
                          {4, "PV027_Pramvale_4", "PV027_Pramvale_4_PartTwoOver", "mc4", "mc5"}};
    for (const Case& c : cases) {
        LevelNames names(c.level);
        EXPECT_EQ(names.moduleId(), c.moduleId);
        EXPECT_EQ(names.partTwoOver(), c.partTwoOver);
        EXPECT_EQ(names.of("clothesPanel"), std::string(c.moduleId) + "_clothesPanel");
        EXPECT_EQ(names.clothesItemWithBadge4(), c.badge4Item);
        EXPECT_EQ(names.clothesItemWithBadge5(), c.badge5Item);
        // Asserted first, because the next line dereferences the result.
        ASSERT_TRUE(LevelNames::fromModuleId(c.moduleId).has_value());
        EXPECT_EQ(LevelNames::fromModuleId(c.moduleId)->number(), c.level);
    }
    EXPECT_FALSE(LevelNames::fromModuleId("PV027_Pramvale_5"));
    // The whole id has to match: a valid id with something after it is refused, not cut short.
    EXPECT_FALSE(LevelNames::fromModuleId("PV027_Pramvale_1_PartOne"));
    // 0 and 5 are the nearest numbers outside the accepted range of 1 to 4.
    EXPECT_THROW(LevelNames(0), std::out_of_range);
    EXPECT_THROW(LevelNames(5), std::out_of_range);
}

class LevelHelpersTest : public LevelTest {
  protected:
    LevelHelpersTest() { loadLevel(standInPack(1)); }
};

TEST_F(LevelHelpersTest, ContextBelongsToOneLoadAndRefusesSpacesThatAreNoLevel) {
    EXPECT_EQ(context().names().number(), 1);
    EXPECT_EQ(&pramvale::LevelContext::of(*space), &context());
    // A space whose id names no level and which has no pack; asking it for a level context must
    // throw.
    auto other = ModuleSpace::create("LeftRightClickMain", nullptr);
    EXPECT_THROW(pramvale::LevelContext::of(*other), std::logic_error);
    // This space was made outside loadLevel(), so the test ends it itself.
    other->end();

    // A scripted chance is kept inside [0, 1).
    context().setRandom([] { return 1.5; });
    // A chance of exactly 1 would, over nine equal shares, fall past the ninth; so the upper bound
    // is excluded while 0 is allowed.
    EXPECT_LT(context().random(), 1.0);
    context().setRandom([] { return -0.5; });
    EXPECT_EQ(context().random(), 0.0);
}

TEST_F(LevelHelpersTest, RegistryNamesFiveEffectsAndRegistersTheLevelsSoundsAgainAtEveryLoad) {
    Musics& musics = this->musics();
    EXPECT_EQ(musics.FX_AO, "PV027_Pramvale_1_sound_ao");
    EXPECT_EQ(musics.FX_PANEL, "PV027_Pramvale_1_sound_panel");
    EXPECT_EQ(musics.FX_READYGO, "PV027_Pramvale_1_sound_readygo");
    EXPECT_EQ(musics.FX_YES, "PV027_Pramvale_1_sound_YES_fx");
    EXPECT_EQ(musics.FX_OVER, "PV027_Pramvale_1_sound_over");
    auto& library = rt::SoundLibrary::instance();
    // Compares the sound service with the pack's own object, so an equal copy would not pass.
    for (const std::string* fx :
         {&musics.FX_AO, &musics.FX_PANEL, &musics.FX_READYGO, &musics.FX_YES, &musics.FX_OVER})
        EXPECT_EQ(library.get(*fx), context().art().sound(*fx)) << *fx;

    // An ended load takes its sounds out of the service, as the level's pack goes.
    std::weak_ptr<const rt::SoundData> firstOver = library.get(musics.FX_OVER);
    // The names are copied because the registry they come from belongs to the load that is about
    // to end.
    const std::vector<std::string> names = {musics.FX_AO, musics.FX_PANEL, musics.FX_READYGO, musics.FX_YES,
                                            musics.FX_OVER};
    endLevel();
    for (const std::string& fx : names) EXPECT_EQ(library.get(fx), nullptr) << fx;

    // A replay: a new load with its own pack registers the same names again.
    loadLevel(standInPack(1));
    // If the old sound is gone, lock() gives null and this asks that something is registered; if
    // it still lives, it asks for a different object.
    EXPECT_NE(library.get(this->musics().FX_OVER), firstOver.lock());
    EXPECT_EQ(library.get(this->musics().FX_OVER), context().art().sound(this->musics().FX_OVER));

    // The local reference named musics belongs to the ended load and hides the method, hence
    // this->, which fetches the new registry.
    this->musics().play(this->musics().FX_YES);
    EXPECT_EQ(played().back(), context().art().sound(this->musics().FX_YES)->name);
}

TEST_F(LevelHelpersTest, SecondRegistryOfALoadIsRefusedAndTheFirstStays) {
    Musics& first = musics();
    try {
        Musics second(*space);
        FAIL() << "a second registry was made";
    } catch (const std::logic_error& e) {
        // Compares the text as well as the type, so another logic_error thrown on the way would
        // not pass.
        EXPECT_STREQ(e.what(), Musics::SECOND_INSTANCE_MESSAGE);
    }
    EXPECT_EQ(&musics(), &first);
    // Another level's load has a registry of its own, under its own names.
    auto third = ModuleSpace::create("PV027_Pramvale_3", rt::ArtPack::open(standInPack(3)));
    // Registries are counted per load, so a second one is fine in another space while the first
    // load is still open.
    EXPECT_EQ(Musics::of(*third).FX_AO, "PV027_Pramvale_3_sound_ao");
    third->end();
}

class GuideTest : public LevelHelpersTest {
  protected:
    GuideTest() {
        container = rt::make<rt::Sprite>();
        game.stage().addChild(container);
        guide = PlayerGuide::of(*space);
        // Showing the guide puts its hand on the stage, while the guide itself stays in this
        // container until it stops.
        container->addChild(guide);
    }
    void show(rt::Point a, rt::Point b) {
        ModuleSpace::Scope scope(*space);
        guide->showGuideHand(a, b);
    }
    // The hand lies directly on the stage, so its x and y can be compared with A and B as they
    // are.
    rt::Point handAt() const { return {guide->hand()->x(), guide->hand()->y()}; }

    std::shared_ptr<rt::Sprite> container;
    std::shared_ptr<PlayerGuide> guide;
    const rt::Point A{50, 400};
    const rt::Point B{300, 100};
};

// One cycle: 0.1 s of waiting, the glide to B, complete with the fade by 3.1 s, and the return to
// A by 3.8 s. The waits add up to read it at 0.1, 1.6, 3.1 and 3.8 s.
TEST_F(GuideTest, HandGlidesFromAToBAndFadesBackForEver) {
    show(A, B);
    ASSERT_NE(guide->hand(), nullptr);
    EXPECT_EQ(game.stage().children().back().get(), guide->hand()) << "on top of the stage";
    EXPECT_TRUE(guide->hand()->visible());
    EXPECT_EQ(handAt(), A);
    // The width follows from the screen's scale factor, not from the size at which the hand is
    // drawn.
    EXPECT_NEAR(guide->hand()->width(), PlayerGuide::HAND_POINTS * GameInfo::dpiScaleFactor / 2, 1e-9);

    wait(100);
    EXPECT_EQ(handAt(), A) << "the move waits 0.1 s";
    wait(1500);
    EXPECT_GT(handAt().x, A.x);
    EXPECT_LT(handAt().x, B.x);
    wait(1500);
    EXPECT_EQ(handAt(), B);
    EXPECT_EQ(guide->hand()->alpha(), 0) << "faded out at B";
    wait(700);
    EXPECT_EQ(handAt(), A);
    EXPECT_EQ(guide->hand()->alpha(), 1);
    // One cycle lasts 3.8 s.
    wait(3800);
    EXPECT_EQ(handAt(), A);
    // 3.1 s into the third cycle, the same point at which the first one stood at B.
    wait(3100);
    EXPECT_EQ(handAt(), B);
}

TEST_F(GuideTest, AnyPressOrReleaseEndsTheGuide1200msLaterAndPressesPassThroughTheHand) {
    struct Case {
        const char* what;
        bool pressFirst;
    };
    // Both ways in are needed: a guide may appear under a finger that is already down, and then a
    // release is the first thing it sees.
    for (const Case& c : {Case{"press", true}, Case{"release alone", false}}) {
        SCOPED_TRACE(c.what);
        auto underHand = rt::make<rt::Sprite>();
        auto fill = rt::make<rt::Shape>();
        fill->fillRect({-40, -40, 80, 80}, 0x336699);
        underHand->addChild(fill);
        // The fill is 80 by 80 around its origin, so at A it lies right beneath the hand, and
        // index 0 keeps it at the bottom of the stage.
        underHand->setPosition(A.x, A.y);
        game.stage().addChildAt(underHand, 0);
        int presses = 0;
        underHand->on(rt::events::PRESS, [&](rt::Event&) { ++presses; });

        // The guide leaves its container whenever it ends, so the second case has to add it again.
        container->addChild(guide);
        if (c.pressFirst) {
            show(A, B);
            press(A);
            EXPECT_EQ(presses, 1) << "the hand lets the press through";
        } else {
            // The finger was down already when the guide appeared.
            press({370, 10});
            show(A, B);
            release({370, 10});
        }
        EXPECT_TRUE(guide->stopPending());
        // Timers fire on the frame at or after their time.
        wait(1150);
        // 1150 ms and then 100 more bracket the stop at 1200 ms.
        EXPECT_NE(guide->hand(), nullptr);
        wait(100);
        EXPECT_EQ(guide->hand(), nullptr);
        EXPECT_EQ(guide->parent(), nullptr) << "the guide leaves its container";
        // The hand is a clip and the test's own objects are plain sprites, so no clip may remain
        // on the stage.
        for (auto& child : game.stage().children()) EXPECT_EQ(child->as<rt::Clip>(), nullptr);
        // Lets go of the press made in the first case, so that the second starts with no finger
        // down.
        release(A);
        underHand->removeFromParent();
    }
}

TEST_F(GuideTest, ShowingAgainReusesTheHandAndCancelsAStopThatWasPending) {
    show(A, B);
    rt::DisplayObject* hand = guide->hand();
    tap({10, 10});
    ASSERT_TRUE(guide->stopPending());
    // Half of the 1200 ms; showing the guide again now must cancel what is left.
    wait(600);
    const rt::Point A2{100, 450};
    show(A2, B);
    EXPECT_EQ(guide->hand(), hand);
    EXPECT_EQ(handAt(), A2);
    EXPECT_FALSE(guide->stopPending());
    // The stop from the tap would have come 600 ms into this wait.
    wait(2000);
    EXPECT_NE(guide->hand(), nullptr) << "the earlier press no longer ends it";
    // A stop with no hand only takes the guide out of its container.
    {
        ModuleSpace::Scope scope(*space);
        // The first call removes the hand; the second finds none and must do no harm.
        guide->stopTween();
        guide->stopTween();
    }
    EXPECT_EQ(guide->hand(), nullptr);
    EXPECT_EQ(guide->parent(), nullptr);
}

TEST_F(GuideTest, UnloadingTheLevelTakesTheHandOffTheStageAndTheNextLoadHasItsOwnGuide) {
    show(A, B);
    std::weak_ptr<rt::DisplayObject> hand = guide->hand()->shared_from_this();
    // The test drops its own references first, so that it does not keep the guide alive while the
    // load ends.
    container->removeChild(guide.get());
    guide.reset();
    endLevel();
    EXPECT_TRUE(hand.expired() || hand.lock()->parent() == nullptr);
    // More than one full cycle of 3.8 s, so a tween still running for the old hand would act here.
    wait(5000);
    loadLevel(standInPack(1));
    EXPECT_EQ(PlayerGuide::of(*space)->hand(), nullptr);
}

class BreathingTest : public LevelHelpersTest {
  protected:
    BreathingTest() {
        mother = rt::make<rt::Sprite>();
        // The two scales differ, so a change made to the wrong axis, or a value copied from one to
        // the other, would show.
        mother->setScaleY(0.8);
        mother->setScaleX(0.7);
        game.stage().addChild(mother);
    }
    SneezeBreathing& breathing() { return SneezeBreathing::of(*space); }
    void start() {
        // onScaleY is given no module space, so the scope opened here is what ties the call to
        // this load.
        ModuleSpace::Scope scope(*space);
        SneezeBreathing::onScaleY(*mother);
    }
    void stop() {
        ModuleSpace::Scope scope(*space);
        SneezeBreathing::RemoveScaleY();
    }
    std::shared_ptr<rt::Sprite> mother;
};

TEST_F(BreathingTest, RestsSqueezesRestsAndGrowsBackWithoutDrift) {
    start();
    wait(1500);
    EXPECT_EQ(mother->scaleY(), 0.8) << "the first rest";
    // The squeeze lasts 2 s and 34 ms leave room for its last frame; it ends at 0.8 * 0.98 =
    // 0.784.
    wait(2000 + 34);
    EXPECT_DOUBLE_EQ(mother->scaleY(), 0.8 * 0.98);
    EXPECT_EQ(mother->scaleX(), 0.7);
    wait(3500);
    EXPECT_EQ(mother->scaleY(), 0.8) << "one whole breath in 7 s";
    // A hundred breaths later it swings between the very same two values.
    for (int i = 0; i < 100; ++i) wait(7000);
    // Compared exactly: shrinking and growing by a factor each time would gather rounding errors
    // over a hundred breaths.
    EXPECT_EQ(mother->scaleY(), 0.8);
    wait(3500);
    EXPECT_DOUBLE_EQ(mother->scaleY(), 0.8 * 0.98);
}

TEST_F(BreathingTest, StopKeepsTheScaleReachedAndTheNextStartRunsTheOtherPhaseFromThere) {
    start();
    // Well inside the first rest of 1.5 s, so the squeeze has begun as a phase but has not yet
    // changed the scale.
    wait(500);
    stop();
    EXPECT_FALSE(breathing().running());
    wait(5000);
    EXPECT_EQ(mother->scaleY(), 0.8) << "stopped during the rest: unchanged";
    EXPECT_TRUE(breathing().signSeat()) << "a squeeze was started, so a release comes next";

    start();  // a release from 0.8
    // 1.5 s of rest and 1 s of the 2 s move, so the scale is caught part of the way up.
    wait(1500 + 1000);
    const double reached = mother->scaleY();
    EXPECT_GT(reached, 0.8);
    stop();
    wait(3000);
    EXPECT_EQ(mother->scaleY(), reached) << "stopped in the middle of the move";

    start();  // a squeeze, measured from the scale found now
    // Just over the 3.5 s of a whole phase, rest and move together.
    wait(3600);
    // The target is 0.98 of the scale at which the last stop left her, not of the original 0.8.
    EXPECT_DOUBLE_EQ(mother->scaleY(), reached * 0.98);
    stop();
    // RemoveScaleY with nothing running does nothing.
    stop();
}
