// The juicer: its recipe, the fruits that go in and those that refuse, the close button, the
// juicer's run and "juicerOver".
#include <algorithm>
#include <deque>

#include "LevelFixture.h"
#include "design/JuicerPanel.h"
#include "design/PlayerGuide.h"
#include "property/core/PopupProperty.h"

using level_test::centreOf;
using level_test::originOf;
using level_test::standInPack;
using pramvale::JuicerPanel;

// Opens a JuicerPanel with a chosen recipe and plays it by dragging fruits, tapping the close
// button and letting frames pass. As the level's chance is a queue, the draws given to open()
// settle the recipe. The panel stays in the scene while its art is shown as a pop-up, so the
// helpers look for parts in the art and popupOpen() asks the property manager. Fruits and slots go
// by fruit number, displays and ticks by place in the recipe.
class JuicerTest : public LevelTest {
  protected:
    JuicerTest() {
        loadLevel(standInPack(1));
        context().setRandom([this] {
            // With the queue empty the chance is 0.5, which is the start of the fifth eighth,
            // fruit 5.
            if (chances.empty()) return 0.5;
            double r = chances.front();
            chances.pop_front();
            return r;
        });
        scene = rt::make<rt::Sprite>();
        game.stage().addChild(scene);
    }

    // Fruit 8 gives 7/8 + 0.01 = 0.885, just inside the last eighth; the 0.01 keeps rounding from
    // landing on the fruit before.
    static double drawing(int v) { return (v - 1) / 8.0 + 0.01; }

    void open(std::initializer_list<int> draws) {
        // Repeated fruits must be listed too, since each refused draw takes a chance from the
        // queue.
        for (int v : draws) chances.push_back(drawing(v));
        panel = make<JuicerPanel>();
        panel->on(JuicerPanel::JUICER_OVER, [this](rt::Event&) { ++overs; });
        scene->addChild(panel);
        wait(650);  // grown in
    }
    rt::Container& part(const char* name) const { return *panel->art()->childAs<rt::Container>(name); }
    rt::DisplayObject& fruit(int n) const { return *part("tools").childByName("tool" + std::to_string(n)); }
    rt::DisplayObject& slot(int n) const {
        return *part("dirtys").childByName("dirty" + std::to_string(n) + "_1");
    }
    rt::Clip& display(int k) const { return *part("items").childAs<rt::Clip>("item" + std::to_string(k)); }
    rt::Clip& tick(int k) const { return *display(k).childAs<rt::Clip>("yesMc"); }
    rt::DisplayObject& closeButton() const { return *panel->art()->childByName("closeBtn"); }
    bool popupOpen() const { return PropertyManager::getProperty(JuicerPanel::POPUP_ID) != nullptr; }

    // Drags a recipe fruit onto its slot; the slot fills by itself once caught.
    void putIn(int n) {
        const rt::Point from = originOf(fruit(n));
        dragTo(from, centreOf(slot(n)));
        release(centreOf(slot(n)));
        // Gives the caught fruit time to finish going in before the counts and ticks are read.
        wait(800);
    }

    std::deque<double> chances;
    std::shared_ptr<rt::Sprite> scene;
    std::shared_ptr<JuicerPanel> panel;
    int overs = 0;
};

TEST_F(JuicerTest, RecipeHoldsThreeDifferentFruitsInTheOrderDrawnOnItsDisplay) {
    // 5 is taken, the second 5 refused, 2 taken, then 5 and 2 refused again, and 8 completes the
    // three.
    open({5, 5, 2, 5, 2, 8});
    EXPECT_EQ(panel->recipe(), (std::vector<int>{5, 2, 8}));
    // The frame number of a display is the number of its fruit, and the clip stands still on it.
    EXPECT_EQ(display(1).currentFrame(), 5);
    EXPECT_EQ(display(2).currentFrame(), 2);
    EXPECT_EQ(display(3).currentFrame(), 8);
    EXPECT_FALSE(display(1).isPlaying());
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(panel->parent(), scene.get());
    EXPECT_NE(panel->art()->stage(), nullptr) << "the art is shown on the stage as a pop-up";
    EXPECT_EQ(played().front(), context().art().sound(musics().FX_PANEL)->name) << "the opening sound";
}

TEST_F(JuicerTest, FruitOutsideTheRecipeShakesAndCanBePressedAgainAfterTwoTenths) {
    open({1, 2, 3});
    rt::DisplayObject& other = fruit(6);
    const double x = other.x();
    press(centreOf(other));
    release(centreOf(other));
    EXPECT_EQ(played().back(), context().art().sound(musics().FX_AO)->name);
    // A shaking fruit takes no press, so a second shake cannot start from a displaced position.
    EXPECT_FALSE(other.takesPointer());
    // Tweens end on the first frame after their time.
    wait(120);
    // The outward half is over after about 100 ms; its reach is a share of the fruit's height, not
    // its width.
    EXPECT_NEAR(other.x(), x + other.height() * JuicerPanel::SHAKE_SHARE, 1e-6);
    wait(140);
    EXPECT_NEAR(other.x(), x, 1e-6);
    EXPECT_TRUE(other.takesPointer());
    const std::size_t aos = playCount(context().art().sound(musics().FX_AO)->name);
    tapOn(other);
    EXPECT_EQ(playCount(context().art().sound(musics().FX_AO)->name), aos + 1);
}

TEST_F(JuicerTest, CloseButtonIsDeadForASecondThenClosesWithoutJuicerOver) {
    open({4, 1, 7});
    tapOn(closeButton());
    EXPECT_TRUE(popupOpen()) << "dead during the first 1000 ms";
    // Together with the 650 ms in open(), this passes the 1000 ms mark.
    wait(400);
    // From 1000 ms on: the guide hand from the first recipe fruit to slot dirty1_1, whatever
    // the recipe, and the close button live.
    auto guide = pramvale::PlayerGuide::of(*space);
    ASSERT_NE(guide->hand(), nullptr);
    EXPECT_EQ(guide->startPoint(), originOf(fruit(4)));
    EXPECT_EQ(guide->endPoint(), originOf(slot(1)));
    tapOn(closeButton());
    EXPECT_FALSE(popupOpen());
    EXPECT_TRUE(panel->stoppedListening());
    // Longer than the 1200 ms that a finished juicer waits before closing, so a late event would
    // show up here.
    wait(2000);
    EXPECT_EQ(overs, 0);
}

TEST_F(JuicerTest, ThreeFruitsInAnyOrderTickTheirSlotsRunTheJuicerAndEndOnce) {
    open({3, 6, 1});
    // Gets past the first 1000 ms, so that the dead close button cannot explain the tap that is
    // ignored further down.
    wait(400);
    putIn(1);
    EXPECT_EQ(tick(3).currentFrame(), 2) << "fruit 1 is the recipe's third";
    EXPECT_EQ(tick(1).currentFrame(), 1);
    putIn(3);
    EXPECT_EQ(tick(1).currentFrame(), 2);
    EXPECT_EQ(panel->fruitsIn(), 2);
    EXPECT_FALSE(panel->juicerClip()->isPlaying());
    putIn(6);
    EXPECT_EQ(panel->fruitsIn(), 3);
    EXPECT_EQ(tick(2).currentFrame(), 2);
    // The sound marks the completed recipe and is not played for each fruit, so three fruits give
    // one.
    EXPECT_EQ(playCount(context().art().sound(musics().FX_YES)->name), 1u);
    EXPECT_TRUE(panel->juicerClip()->isPlaying());
    tapOn(closeButton());
    EXPECT_TRUE(popupOpen()) << "closes nothing once the recipe is complete";

    // Frame 60 hides the recipe display; frame 119 ends the juicer.
    while (panel->juicerClip()->currentFrame() < JuicerPanel::HIDE_RECIPE_FROM_FRAME) frames(1);
    EXPECT_FALSE(display(1).visible());
    EXPECT_FALSE(display(3).visible());
    while (panel->juicerClip()->currentFrame() < 119 && overs == 0) frames(1);
    // One more frame after the loop, so that an event sent on the last frame has arrived and a
    // repeat would be counted.
    frames(1);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(panel->juicerClip()->currentFrame(), 119);
    // 1150 ms and then 100 more bracket the closing at 1200 ms from both sides.
    wait(1150);
    EXPECT_TRUE(popupOpen());
    wait(100);
    EXPECT_FALSE(popupOpen()) << "closed 1200 ms after the juicer's end";
    wait(3000);
    EXPECT_EQ(overs, 1);
}

TEST_F(JuicerTest, PanelGoingAwayTakesItsOpenPopUpOffTheStage) {
    open({1, 2, 3});
    auto popup =
        std::dynamic_pointer_cast<PopupProperty>(PropertyManager::getProperty(JuicerPanel::POPUP_ID));
    ASSERT_TRUE(popup);
    // Weak pointers let the test see whether the pop-up's sprites are destroyed or merely off the
    // stage; either is accepted.
    std::weak_ptr<rt::Sprite> container = popup->uiContainer();
    std::weak_ptr<rt::Sprite> cover = popup->mask();
    scene->removeChild(panel.get());
    panel.reset();
    EXPECT_FALSE(popupOpen());
    EXPECT_TRUE(container.expired() || container.lock()->parent() == nullptr);
    EXPECT_TRUE(cover.expired() || cover.lock()->parent() == nullptr);
    // The panel left about 650 ms after opening, before its 1000 ms mark, so whatever it had
    // scheduled for later would fire in this wait.
    wait(3000);
}
