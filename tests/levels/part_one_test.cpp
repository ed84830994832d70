// Scene one on the stand-in art: its build, the controls' states over the order of play, the
// clothes pop-up and its badges, double taps, the wand, the oxygen mask, and quitting the level
// in the middle of everything.
#include <deque>

#include "PartOnePlay.h"
#include "design/PlayerGuide.h"
#include "property/core/PopupProperty.h"

using level_test::centreOf;
using level_test::originOf;
using level_test::standInPack;
using pramvale::PartOne;

// The tests share one queue of scripted random numbers, so the foods and recipes drawn are known
// beforehand. The base fixture is built with its default argument here, whereas the picture and
// play-through suites pass false for a release run.
class PartOneTest : public PartOnePlayTest {
  protected:
    PartOneTest() { useLevel(1); }
    // The running level is ended before the next is loaded, and the random source is set last
    // because it belongs to the new level's context. Numbers still queued are kept across the
    // change.
    void useLevel(int level) {
        endLevel();
        loadLevel(standInPack(level), level);
        // The queue is read at the moment of each draw, so a test may fill or replace it after the
        // level has loaded. Once it is empty, draws give 0.5.
        context().setRandom([this] {
            double r = chances.empty() ? 0.5 : chances.front();
            if (!chances.empty()) chances.pop_front();
            return r;
        });
    }
    // Wanted foods 2, 3, 2 (all on the first page) and the recipe 1, 2, 3.
    void scriptFoodsAndRecipe() { chances = {1.1 / 9, 2.1 / 9, 1.1 / 9, 0.1 / 8, 1.1 / 8, 2.1 / 8}; }

    // What the tray should look like at one moment of play. The food button stands on frame 2 both
    // before an outfit is chosen and after the bar is done, so foodFrame alone cannot tell those
    // two apart; juicerIconShown does.
    struct Controls {
        bool clothesAnswers;
        int foodFrame;
        bool foodAnswers;
        bool juicerIconShown;
        std::string juice;  // the juice tool's status
        double juiceAlpha;
        bool wand;
    };
    // The juice tool's alpha is compared exactly, so call this after its fade has ended; the waits
    // before the calls are there for that.
    void expectControls(const Controls& want, const char* moment) {
        SCOPED_TRACE(moment);
        EXPECT_EQ(answers(trayControl("tool1")), want.clothesAnswers);
        EXPECT_EQ(trayControl("tool2").currentFrame(), want.foodFrame);
        EXPECT_EQ(answers(trayControl("tool2")), want.foodAnswers);
        EXPECT_EQ(trayControl("game1").visible(), want.juicerIconShown);
        EXPECT_EQ(scene->care()->getToolItemByName("tool3")->status(), want.juice);
        EXPECT_EQ(trayControl("tool3").alpha(), want.juiceAlpha);
        EXPECT_EQ(scene->wand() != nullptr, want.wand);
    }
    // A failed assertion here leaves this helper but not the test that called it, which has to ask
    // HasFatalFailure to stop as well. The wait lets the pop-up finish growing before an item is
    // tapped.
    void openClothes() {
        click(trayControl("tool1"));
        ASSERT_TRUE(clothesOpen());
        wait(700);
    }
    // Needs an open pop-up and an existing item name, since both pointers are followed unchecked.
    rt::DisplayObject& clothesItem(const std::string& name) {
        return *scene->clothesPanel()->childByName(name);
    }

    // A number k.1 / n picks choice k + 1 of n: 4.1 / 8 gives fruit 5. The extra 0.1 keeps the
    // product off a whole number, where rounding could tip it to the neighbour.
    std::deque<double> chances;
};

// The waits add up along the entrance: the mother is in place by 1250 ms and the doctor by 2100
// ms, when his dialog box can take the OK.
TEST_F(PartOneTest, BuildsOffScreenAndTheMotherThenTheDoctorThenTheTrayComeIn) {
    openScene();
    const rt::DisplayObject& bg = *scene->childAt(0);
    EXPECT_NEAR(bg.width(), 375, 1e-9) << "the background comes first";
    EXPECT_FALSE(bg.takesPointer());
    EXPECT_LT(scene->mother()->x(), 0) << "outside the left edge";
    EXPECT_FALSE(motherPart("foodRamMc").visible());
    // The tray's x is its middle, so this puts its right edge at or beyond the screen's left edge.
    // A tray 300 wide starts at -150 or less and ends at 150, with its left edge at 0.
    EXPECT_LT(scene->tray()->x() + scene->tray()->width() * 0.5, 0.001);
    EXPECT_EQ(scene->oxygenMask()->currentFrame(), 1);
    EXPECT_EQ(scene->doctor(), nullptr);
    wait(1250);
    EXPECT_NEAR(scene->mother()->x(), 375 * 0.5, 1e-9);
    ASSERT_NE(scene->doctor(), nullptr);
    EXPECT_FALSE(scene->doctor()->childByName("dialogBox")->visible());
    wait(850);
    EXPECT_NEAR(scene->doctor()->x(), 0, 1e-9);
    EXPECT_TRUE(scene->doctor()->childByName("dialogBox")->visible());
    click(okButton());
    click(okButton());  // later clicks do nothing more
    EXPECT_EQ(playCount(context().art().sound(musics().FX_READYGO)->name), 1u);
    wait(900);
    EXPECT_FALSE(scene->doctor()->childByName("dialogBox")->visible());
    // The OK alone does not start the timer: 900 ms after it the event is still missing, and it
    // has come by 2300 ms, when the tray is in.
    EXPECT_TRUE(events.empty());
    wait(1400);
    EXPECT_EQ(events, std::vector<std::string>{"timerPanelStart"});
    EXPECT_NEAR(scene->tray()->x(), scene->tray()->width() * 0.5, 1e-9);
}

// Walks the scene once from greeting to scan and checks all the tray's controls after each step,
// so a step that opens a later control too early, or shuts an earlier one, shows up at that step.
TEST_F(PartOneTest, ControlsFollowTheOrderOfPlay) {
    scriptFoodsAndRecipe();
    openScene();
    greet();
    const std::string normal = ToolItemStatus::NORMAL, off = ToolItemStatus::UNAVAILABLE;
    expectControls({true, 2, false, false, off, 1, false}, "tray arrived");

    openClothes();
    click(*scene->clothesPanel()->childByName("closeBtn"));
    wait(400);
    // Closing the pop-up is not a choice, so the food button stays locked on frame 2.
    expectControls({true, 2, false, false, off, 1, false}, "clothes closed without a choice");

    chooseOutfit("mc3");
    EXPECT_EQ(motherPart("clothes").as<rt::Clip>()->currentFrame(), 3);
    expectControls({true, 1, true, false, off, 1, false}, "an outfit chosen");
    chooseOutfit("mc5");
    EXPECT_EQ(motherPart("clothes").as<rt::Clip>()->currentFrame(), 5);
    expectControls({true, 1, true, false, off, 1, false}, "a second outfit");

    openFoodBar();
    EXPECT_FALSE(answers(trayControl("tool1"))) << "the tray has left for the bar";
    EXPECT_TRUE(motherPart("foodRamMc").visible());
    // Frame 2 matches the first scripted food: 1.1 / 9 picks food 2.
    EXPECT_EQ(motherPart("foodRamMc").as<rt::Clip>()->currentFrame(), 2);
    feedThree();
    EXPECT_FALSE(motherPart("foodRamMc").visible());
    wait(1500);
    // The juice tool is unavailable as before but now has alpha 0, while the juicer icon is on
    // show.
    expectControls({true, 2, false, true, off, 0, false}, "the food bar done");
    EXPECT_TRUE(trayControl("game1").isPlaying());

    chooseOutfit("mc1");
    expectControls({true, 2, false, true, off, 0, false},
                   "an outfit after the food bar keeps the food button done");

    makeJuice();
    EXPECT_EQ(trayControl("game1").currentFrame(), 1);
    ASSERT_TRUE(waitFor([&] { return !juicerOpen(); }, 3000));
    wait(400);
    // Finishing the recipe swaps the two: the icon goes, and the juice tool is back at alpha 1 and
    // usable.
    expectControls({true, 2, false, false, normal, 1, false}, "juicerOver, the juicer closed");
    applyJuice();
    ASSERT_TRUE(waitFor([&] { return scene->wand() != nullptr; }));
    wait(400);
    expectControls({false, 2, false, false, off, 1, true}, "the juice done: the tray leaves for the scan");
}

TEST_F(PartOneTest, ClothesItemsChooseByTheirThirdCharacterAndBadgesAreBackAtEveryOpening) {
    openScene();
    greet();
    // Level 1: mc1 and mc2 carry the badges.
    openClothes();
    // The number in a badge picture's name is not its outfit's number: in level 1 this picture
    // belongs to mc1, as the taps below show.
    EXPECT_TRUE(scene->clothesPanel()->childByName("getfree_mc4")->visible());
    click(clothesItem("mc1"));
    // The whole list is compared, so greeting the doctor and opening the pop-up must have added no
    // command of their own.
    EXPECT_EQ(commands(), std::vector<std::string>{HostCommand::SHOW_EMBED_UI_AD});
    EXPECT_EQ(motherPart("clothes").as<rt::Clip>()->currentFrame(), 1);
    EXPECT_EQ(trayControl("tool2").currentFrame(), 1) << "the badge's tap chose the outfit too";
    // The flash plays at the mother and is gone at its last frame.
    const std::size_t children = scene->numChildren();
    // The flash was added last, so it is the last child. This plain pointer does not keep it
    // alive, so it must not be read after the wait.
    rt::DisplayObject* flash = scene->children().back().get();
    EXPECT_EQ(flash->x(), scene->mother()->x());
    wait(1000);
    EXPECT_LT(scene->numChildren(), children);
    // A new opening has its badges again.
    openClothes();
    EXPECT_TRUE(scene->clothesPanel()->childByName("getfree_mc4")->visible());
    click(clothesItem("mc4"));
    EXPECT_EQ(commands().size(), 1u) << "mc4 carries no badge in level 1";
    EXPECT_EQ(motherPart("clothes").as<rt::Clip>()->currentFrame(), 4);
}

// Level N badges mcN (picture "getfree_mc4") and mcN+1 ("getfree_mc5"); every other item
// chooses without asking for an advertisement. Each item is tried on a fresh opening.
class ClothesBadgesTest : public PartOneTest, public ::testing::WithParamInterface<int> {
  protected:
    // The base constructor has already loaded level 1; this ends it and loads the level under
    // test. The parameter is set before the fixture is built, so it can be read here.
    ClothesBadgesTest() { useLevel(GetParam()); }
};

TEST_P(ClothesBadgesTest, EachLevelBadgesItsOwnTwoClothes) {
    const int level = GetParam();
    openScene();
    greet();
    ASSERT_FALSE(HasFatalFailure());
    // Five items are needed for level 4, whose second badge sits on mc5.
    for (int item = 1; item <= 5; ++item) {
        SCOPED_TRACE("mc" + std::to_string(item));
        // In level 3, mc3 gives the first picture, mc4 the second, and mc1, mc2 and mc5 give null.
        const char* badge = item == level       ? PartOne::CLOTHES_BADGE_4
                            : item == level + 1 ? PartOne::CLOTHES_BADGE_5
                                                : nullptr;
        openClothes();
        ASSERT_FALSE(HasFatalFailure());
        // The command list grows over the whole test, so just the part added after this point
        // belongs to this item.
        const std::size_t before = commands().size();
        click(clothesItem("mc" + std::to_string(item)));
        const std::vector<std::string> all = commands();
        const std::vector<std::string> asked(all.begin() + long(before), all.end());
        EXPECT_EQ(asked, badge ? std::vector<std::string>{HostCommand::SHOW_EMBED_UI_AD}
                               : std::vector<std::string>{});
        // The tapped item's badge must be gone and the other still there; with a null badge both
        // must show, which also proves that an earlier tap's badge is back. The comparison is of
        // addresses, which works because both sides come from the same constants.
        for (const char* picture : {PartOne::CLOTHES_BADGE_4, PartOne::CLOTHES_BADGE_5})
            EXPECT_EQ(scene->clothesPanel()->childByName(picture)->visible(), picture != badge) << picture;
        EXPECT_EQ(motherPart("clothes").as<rt::Clip>()->currentFrame(), item) << "the tap chose it";
        wait(400);
    }
    EXPECT_EQ(context().names().partOneOver(), "PV027_Pramvale_" + std::to_string(level) + "_PartOneOver");
}

INSTANTIATE_TEST_SUITE_P(FourLevels, ClothesBadgesTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

TEST_F(PartOneTest, DoubleTapsOnTheTrayOpenOnePanelEach) {
    scriptFoodsAndRecipe();
    openScene();
    greet();
    // Clothes: the second tap lands on the pop-up's cover.
    const rt::Point clothes = *pointOn(trayControl("tool1"));
    tap(clothes);
    tap(clothes);
    EXPECT_EQ(PropertyManager::getProperty(PartOne::CLOTHES_POPUP_ID)->ui().get(), scene->clothesPanel());
    wait(700);
    click(clothesItem("mc3"));
    wait(400);

    // Food: the tray closes at the first tap, so the second builds no second bar.
    const std::size_t panels = scene->numChildren();
    const rt::Point food = *pointOn(trayControl("tool2"));
    tap(food);
    tap(food);
    frames(1);
    // This point is looked up afresh because the tray is already moving away.
    tap(*pointOn(trayControl("tool1")));
    EXPECT_EQ(scene->numChildren(), panels + 1) << "one food bar";
    EXPECT_FALSE(clothesOpen()) << "the leaving tray takes no tap on the clothes button";
    // One sound for the clothes and one for the food: the extra taps made none.
    EXPECT_EQ(playCount(context().art().sound(musics().FX_PANEL)->name), 2u);
    wait(700);
    feedThree();
    wait(1500);
    EXPECT_EQ(trayControl("tool2").currentFrame(), 2) << "the food button itself is done";
    EXPECT_TRUE(answers(trayControl("tool1"))) << "the clothes button works again";

    // Juicer: one pop-up.
    const rt::Point icon = *pointOn(trayControl("game1"));
    tap(icon);
    tap(icon);
    pramvale::JuicerPanel* first = scene->juicerPanel();
    wait(100);
    EXPECT_EQ(scene->juicerPanel(), first);
}

// Unlike the tray's buttons, the home button does not swallow a second tap: both taps ask for the
// advertisement at once, and both quit events follow within 750 ms.
TEST_F(PartOneTest, DoubleTapOnHomeAsksTwiceAndQuitsTwice) {
    openScene();
    const rt::Point home = *pointOn(*scene->homeButton());
    tap(home);
    tap(home);
    EXPECT_EQ(commands(), (std::vector<std::string>{HostCommand::SHOW_SCENE_CHANGE_AD,
                                                    HostCommand::SHOW_SCENE_CHANGE_AD}));
    wait(750);
    EXPECT_EQ(events, (std::vector<std::string>{"ge_levelQuit", "ge_levelQuit"}));
}

TEST_F(PartOneTest, ClosedJuicerKeepsItsIconAndTheNextOpeningDrawsANewRecipe) {
    scriptFoodsAndRecipe();
    openScene();
    greet();
    chooseOutfit("mc2");
    openFoodBar();
    feedThree();
    wait(1500);
    // Replaces the three recipe numbers left from the script. The first opening takes 5, 6, 7 and
    // the second 1, 2, 3, so a juicer that kept its old recipe would fail below.
    chances = {4.1 / 8, 5.1 / 8, 6.1 / 8, 0.1 / 8, 1.1 / 8, 2.1 / 8};
    click(trayControl("game1"));
    wait(1100);
    EXPECT_EQ(scene->juicerPanel()->recipe(), (std::vector<int>{5, 6, 7}));
    click(*scene->juicerPanel()->art()->childByName("closeBtn"));
    wait(500);
    EXPECT_TRUE(trayControl("game1").visible());
    // Closing the juicer early does not earn the juice; completing the recipe does.
    EXPECT_EQ(scene->care()->getToolItemByName("tool3")->status(), ToolItemStatus::UNAVAILABLE);
    makeJuice();
    EXPECT_EQ(scene->juicerPanel()->recipe(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scene->care()->getToolItemByName("tool3")->status(), ToolItemStatus::NORMAL);
}

TEST_F(PartOneTest, WandLetGoAwayFromTheScanPointGoesHomeAndCanBeUsedAgain) {
    scriptFoodsAndRecipe();
    openScene();
    greet();
    chooseOutfit("mc2");
    openFoodBar();
    feedThree();
    makeJuice();
    ASSERT_TRUE(waitFor([&] { return !juicerOpen(); }, 3000));
    applyJuice();
    // The wand does not exist until the juice is done, so the pointer is tested before its x. An x
    // of 0 or more means it has come in from the left.
    ASSERT_TRUE(waitFor([&] { return scene->wand() && scene->wand()->x() >= 0; }));
    wait(100);
    auto guide = pramvale::PlayerGuide::of(*space);
    ASSERT_NE(guide->hand(), nullptr);
    EXPECT_EQ(guide->endPoint(), originOf(motherPart("scannMc")));

    rt::Clip& wand = *scene->wand();
    const rt::Point grab = *pointOn(wand);
    press(grab);
    move({grab.x + 10, grab.y + 200});
    frames(1);
    release({grab.x + 10, grab.y + 200});
    wait(650);
    EXPECT_NEAR(wand.x(), 0, 1e-9);
    // Home is the left edge at a fifth of the stage height: 512 * 0.2 = 102.4.
    EXPECT_NEAR(wand.y(), 512 * 0.2, 1e-9);
    EXPECT_EQ(scene->nextButton(), nullptr);
    scan();
    EXPECT_EQ(wand.currentFrame(), 2);
    EXPECT_FALSE(answers(wand));
    EXPECT_TRUE(wand.visible());
    click(*scene->nextButton());
    click(*scene->homeButton());  // the scene stays until the level changes scenes
    EXPECT_EQ(std::count(events.begin(), events.end(), context().names().partOneOver()), 1);
}

TEST_F(PartOneTest, MaskOnTheMouthRestsThereFiveSecondsThenComesHomeAndWorksAgain) {
    openScene();
    wait(1500);  // during the doctor's greeting
    rt::Clip& mask = *scene->oxygenMask();
    // Taken from the mask at rest, so the test holds wherever the art places it.
    const rt::Point home{mask.x(), mask.y()};
    const rt::Point mouth = originOf(motherPart("eatFood"));

    // Let go elsewhere: back home in 0.3 s.
    rt::Point grab = *pointOn(mask);
    press(grab);
    move({grab.x - 100, grab.y + 50});
    frames(1);
    release({grab.x - 100, grab.y + 50});
    wait(350);
    EXPECT_EQ(rt::Point({mask.x(), mask.y()}), home);

    // Used twice, so that anything the first use fails to reset shows in the second.
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        grab = *pointOn(mask);
        const rt::Point pz = centreOf(*mask.childByName("pzMc"));
        press(grab);
        // Brings the centre of pzMc, not the grabbed point, onto the mouth. With the grab at (300,
        // 200), pzMc at (310, 180) and the mouth at (180, 220), the pointer goes to (170, 240).
        move({grab.x + mouth.x - pz.x, grab.y + mouth.y - pz.y});
        frames(1);
        release(game.stage().pointer());
        EXPECT_FALSE(answers(mask));
        wait(350);
        // Once settled, the mask's own origin lies on the mouth, no longer pzMc's centre.
        EXPECT_NEAR(mask.x(), mouth.x, 1e-9);
        EXPECT_NEAR(mask.y(), mouth.y, 1e-9);
        EXPECT_TRUE(mask.isPlaying());
        EXPECT_GE(mask.currentFrame(), 2);
        wait(5000);
        // This is 5350 ms after letting go; by 5700 ms the mask must be home and usable.
        EXPECT_FALSE(answers(mask)) << "still resting on the mouth";
        wait(350);
        EXPECT_EQ(rt::Point({mask.x(), mask.y()}), home);
        EXPECT_EQ(mask.currentFrame(), 1);
        EXPECT_TRUE(answers(mask));
    }
}

TEST_F(PartOneTest, TimeOverClosingTheClothesPopUpChangesNothingElse) {
    openScene();
    greet();
    openClothes();
    // Removes the pop-up by its id instead of by its close button. The result must be the same as
    // closing without a choice: food still locked, clothes button working.
    PropertyManager::removeProperty(PartOne::CLOTHES_POPUP_ID);
    wait(400);
    EXPECT_FALSE(clothesOpen());
    EXPECT_EQ(trayControl("tool2").currentFrame(), 2);
    EXPECT_EQ(scene->wand(), nullptr);
    EXPECT_TRUE(answers(trayControl("tool1")));
}

// Unloading the level while it is busy everywhere: tweens running, a pop-up growing in, the
// guide hand, a food in hand on the stage. Nothing of it may run afterwards (ASan watches).
TEST_F(PartOneTest, QuittingInTheMiddleOfEverythingLeavesNothingBehind) {
    struct Case {
        const char* moment;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"mother sliding in", [this] { wait(900); }},
        {"doctor leaving, mask on the mouth",
         [this] {
             // The doctor needs these 2100 ms to arrive and show his OK button.
             wait(2100);
             click(okButton());
             rt::Clip& mask = *scene->oxygenMask();
             const rt::Point grab = *pointOn(mask);
             const rt::Point pz = centreOf(*mask.childByName("pzMc"));
             const rt::Point mouth = originOf(motherPart("eatFood"));
             // The pointer is not released in this case, nor in the one with the food in hand, so
             // the level ends in the middle of a drag.
             press(grab);
             move({grab.x + mouth.x - pz.x, grab.y + mouth.y - pz.y});
             wait(200);
         }},
        {"clothes pop-up growing in",
         [this] {
             greet();
             click(trayControl("tool1"));
             wait(200);
         }},
        {"food in hand",
         [this] {
             greet();
             chooseOutfit("mc3");
             openFoodBar();
             auto& food = *scene->foodBar()->row()->childByName("tool2");
             press(*pointOn(food));
             frames(2);
         }},
        {"juicer running",
         [this] {
             scriptFoodsAndRecipe();
             greet();
             chooseOutfit("mc3");
             openFoodBar();
             feedThree();
             makeJuice();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // Each round needs a fresh level because the one before ended its own. This calls endLevel
        // once more on a level already ended, so endLevel has to bear that.
        useLevel(1);
        openScene();
        c.reach();
        ASSERT_FALSE(HasFatalFailure());
        const std::size_t sounds = played().size();
        // The level ends first, while its tweens and pop-ups are still alive; then the test gives
        // up its own hold on the scene, and last the pointer that may still be down is cancelled.
        endLevel();
        scene->removeFromParent();
        scene.reset();
        game.stage().pointerCancel();
        EXPECT_EQ(game.stage().numChildren(), 0u) << "pop-ups, hands and foods go with the level";
        // Longer than the mask's five-second rest, so a timer left over from it would go off
        // within this wait.
        wait(8000);
        EXPECT_EQ(played().size(), sounds);
        // The empty check comes first because back() on an empty vector is undefined.
        EXPECT_TRUE(events.empty() || events.back() != "ge_levelQuit");
        events.clear();
    }
}
