// The food bar: wanted foods drawn, foods dragged to the mouth, wrong foods, drops, badges,
// paging and the end of the bar.
#include <deque>

#include "LevelFixture.h"
#include "design/FoodBarPanel.h"
#include "design/PlayerGuide.h"

using level_test::centreOf;
using level_test::originOf;
using level_test::standInPack;
using pramvale::FoodBarPanel;

class FoodBarTest : public LevelTest {
  protected:
    static constexpr rt::Point MOUTH{187, 150};

    FoodBarTest() {
        loadLevel(standInPack(1));
        // With the queue empty every chance is 0.99, which lies in the last ninth and so stands
        // for food 9.
        context().setRandom([this] {
            if (chances.empty()) return 0.99;
            double r = chances.front();
            chances.pop_front();
            return r;
        });
        // This is the load's shared state, so it is set before a panel exists; the guide's end
        // point is checked against it.
        FoodBarPanel::shared(*space).eatFoodPoint = MOUTH;
        scene = rt::make<rt::Sprite>();
        game.stage().addChild(scene);
    }

    // The chance that draws food v.
    static double drawing(int v) { return (v - 1) / 9.0 + 0.01; }

    void openBar(std::initializer_list<int> wanted) {
        // Food 3 queues 2/9 + 0.01 = 0.232, just inside the third ninth, so rounding cannot tip it
        // into food 2.
        for (int v : wanted) chances.push_back(drawing(v));
        panel = make<FoodBarPanel>();
        // The handler reads itemInt while the event is being sent, so draws records the number the
        // panel had published by then.
        panel->on(FoodBarPanel::FOOD_RAM_INT,
                  [this](rt::Event&) { draws.push_back(FoodBarPanel::shared(*space).itemInt); });
        panel->on(FoodBarPanel::FOOD_BAR_OVER, [this](rt::Event&) { ++overs; });
        scene->addChild(panel);
        // The foods are held by pointer because a food in hand leaves the row for the stage, where
        // a lookup by name in the row would miss it.
        for (int n = 1; n <= FoodBarPanel::FOOD_COUNT; ++n)
            foods.push_back(panel->row()->childByName("tool" + std::to_string(n))->shared_from_this());
        // The extra 50 ms lets the rise end on a frame after its nominal time.
        wait(FoodBarPanel::RISE_SECONDS * 1000 + 50);
    }
    // Wherever it is: in the row, or on the stage while in hand.
    rt::DisplayObject& food(int n) const { return *foods.at(n - 1); }
    // Presses a food, holds it over the mouth for a frame, and lets go.
    void feed(int n) {
        press(centreOf(food(n)));
        move(MOUTH);
        frames(1);
        release(MOUTH);
    }
    // Longer than a wrong food's bounce or a wanted food's trip to the mouth and back, so a new
    // food can be pressed afterwards.
    void settle() { wait(800); }
    rt::DisplayObject* circleTip() const {
        // The mark is recognised as a clip lying directly in the panel that is not the bar itself;
        // null means no mark is shown.
        for (auto& child : panel->children())
            if (child.get() != panel->bar() && child->as<rt::Clip>() != nullptr) return child.get();
        return nullptr;
    }

    // Taken from the front, one for each random call, so a draw that is refused uses up an entry
    // too.
    std::deque<double> chances;
    std::shared_ptr<rt::Sprite> scene;
    std::shared_ptr<FoodBarPanel> panel;
    std::vector<std::shared_ptr<rt::DisplayObject>> foods;
    // Holds the announced draws only; the food wanted when the bar opens is not among them.
    std::vector<int> draws;
    int overs = 0;
};

// Builds the panel without openBar(), because the starting position has to be read before the rise
// has run.
TEST_F(FoodBarTest, RisesFromTheBottomAndShowsTheGuideFromTheFirstFoodToTheMouth) {
    chances = {drawing(2)};
    panel = make<FoodBarPanel>();
    scene->addChild(panel);
    foods.push_back(panel->row()->childByName("tool1")->shared_from_this());
    EXPECT_NEAR(panel->bar()->width(), 3 * 375, 1e-6);
    // At rest the bar's y is 512, the bottom of the screen; it starts one bar height below that.
    EXPECT_NEAR(panel->bar()->y(), 512 + panel->bar()->height(), 1e-6);
    EXPECT_FALSE(panel->bar()->childByName("rightBtn")->visible());
    wait(650);
    EXPECT_NEAR(panel->bar()->y(), 512, 1e-9);
    auto guide = pramvale::PlayerGuide::of(*space);
    EXPECT_EQ(guide->parent(), panel.get());
    ASSERT_NE(guide->hand(), nullptr);
    // The guide starts at food 1 although food 2 is the one wanted here.
    EXPECT_EQ(guide->startPoint(), originOf(food(1)));
    EXPECT_EQ(guide->endPoint(), MOUTH);
}

// Both draws of 1 are refused and 3 is taken. Once it is eaten, the next 3 is refused and 2 taken;
// the last 3 then passes, because only the food just before is barred.
TEST_F(FoodBarTest, WantedFoodIsNeverTheOneBeforeAndTheFirstIsNeverFoodOne) {
    // Draws that would repeat the food wanted before are drawn again.
    chances = {drawing(1), drawing(1), drawing(3), drawing(3), drawing(2), drawing(3)};
    // The list is empty because the chances were queued above, refused draws included.
    openBar({});
    EXPECT_EQ(panel->wantedFood(), 3);
    EXPECT_EQ(FoodBarPanel::shared(*space).itemInt, 3);
    feed(3);
    settle();
    EXPECT_EQ(panel->wantedFood(), 2);
    feed(2);
    settle();
    EXPECT_EQ(panel->wantedFood(), 3) << "a food can be wanted again after another one";
    EXPECT_EQ(draws, (std::vector<int>{2, 3})) << "every later draw is announced";
}

TEST_F(FoodBarTest, WantedFoodIsEatenAndComesBackWrongFoodBouncesAndADropReturns) {
    openBar({2, 3});
    // Kept in the row's coordinates, to compare once the food has flown and been put back in the
    // row.
    const rt::Point home2 = {food(2).x(), food(2).y()};
    const int progressFrame = panel->bar()->childAs<rt::Clip>("progress")->currentFrame();

    // A drop away from the mouth: back in 0.3 s, nothing counts.
    press(centreOf(food(3)));
    EXPECT_NE(circleTip(), nullptr) << "the mouth is marked while a food is held";
    EXPECT_EQ(food(3).parent(), &game.stage()) << "the food in hand lies on the stage";
    move({300, 300});
    frames(1);
    release({300, 300});
    EXPECT_EQ(circleTip(), nullptr);
    EXPECT_EQ(food(3).parent(), panel->row());
    // The return takes 300 ms; the other 50 leave room for its last frame.
    wait(350);
    EXPECT_NEAR(food(3).y(), food(1).y(), 1e-9);
    EXPECT_EQ(panel->eatenCount(), 0);

    // A wrong food: the "ao" sound, a bounce to the right by half its width, and back.
    press(centreOf(food(3)));
    // The refusal is heard as soon as the food reaches the mouth, before it is let go.
    move(MOUTH);
    EXPECT_EQ(played().back(), context().art().sound(musics().FX_AO)->name);
    // Position and width are both read while the food is in hand, so the bounce is measured from
    // where it is released.
    const double bounceFrom = food(3).x();
    const double halfWidth = food(3).width() * 0.5;
    release(MOUTH);
    // Stops just short of the end of the bounce, hence the tolerance of 1.5 in the check; any
    // later and the food would be on its way back.
    wait(390);
    EXPECT_NEAR(food(3).x(), bounceFrom + halfWidth, 1.5) << "still on the stage, near the end of the bounce";
    settle();
    EXPECT_EQ(panel->eatenCount(), 0);
    EXPECT_EQ(panel->wantedFood(), 2) << "no new draw after a wrong food";

    // The wanted food: "YES", a step of the progress, the flight to the mouth and back.
    const std::string yes = context().art().sound(musics().FX_YES)->name;
    feed(2);
    EXPECT_EQ(playCount(yes), 1u);
    EXPECT_EQ(panel->foodInHand(), &food(2));
    EXPECT_FALSE(panel->row()->childrenTakePointer()) << "nothing else can be taken meanwhile";
    settle();
    EXPECT_EQ(panel->eatenCount(), 1);
    EXPECT_EQ(food(2).alpha(), 1);
    EXPECT_NEAR(food(2).x(), home2.x, 1e-9);
    EXPECT_NEAR(food(2).y(), home2.y, 1e-9);
    EXPECT_GT(panel->bar()->childAs<rt::Clip>("progress")->currentFrame(), progressFrame);
    EXPECT_TRUE(panel->row()->childrenTakePointer());
    EXPECT_EQ(panel->wantedFood(), 3);
}

// Five foods are fed but only three count. Food 2 may be wanted a second time because food 3 comes
// between.
TEST_F(FoodBarTest, ThreeWantedFoodsEndTheBarWhateverCameBetween) {
    openBar({2, 3, 2});
    feed(3);  // wrong
    settle();
    feed(2);
    settle();
    feed(1);  // wrong
    settle();
    // The same food that was refused at first now counts, since eating food 2 made it the wanted
    // one.
    feed(3);
    settle();
    EXPECT_EQ(overs, 0);
    feed(2);
    // Long enough for the third food to be counted and the ending to begin; the event itself is
    // looked for only after a further 650 ms.
    wait(750);
    EXPECT_EQ(panel->eatenCount(), 3);
    EXPECT_TRUE(panel->ending());
    EXPECT_EQ(played().back(), context().art().sound(musics().FX_OVER)->name);
    press(centreOf(food(1)));
    EXPECT_EQ(panel->foodInHand(), nullptr) << "the ending bar takes no food";
    release(centreOf(food(1)));
    wait(650);
    EXPECT_EQ(overs, 1);
    EXPECT_NEAR(panel->bar()->y(), 512 + panel->bar()->height(), 1e-6);
}

TEST_F(FoodBarTest, BadgedFoodsFirstPressOnlyAsksForTheAdvertisement) {
    // Food 6 lies on the second page, (6 - 1) / 3 = 1 counting from zero, so the row has to be
    // paged before it can be pressed.
    openBar({6});
    tapOn(*panel->bar()->childByName("leftBtn"));
    wait(550);
    ASSERT_EQ(panel->page(), 1);
    auto* badge = panel->row()->childByName("getfree_mc6");
    ASSERT_TRUE(badge->visible());
    press(centreOf(food(6)));
    EXPECT_EQ(commands(), std::vector<std::string>{HostCommand::SHOW_EMBED_UI_AD});
    EXPECT_FALSE(badge->visible());
    EXPECT_EQ(panel->foodInHand(), nullptr) << "the badge took the press";
    EXPECT_EQ(circleTip(), nullptr);
    release(centreOf(food(6)));
    feed(6);
    // The second press takes the food and sends no further command, as the badge is already
    // hidden.
    EXPECT_EQ(commands().size(), 1u);
    settle();
    EXPECT_EQ(panel->eatenCount(), 1);
}

TEST_F(FoodBarTest, PagingMovesOnePageAtATimeAndHidesTheButtonAtEitherEnd) {
    openBar({2});
    // leftBtn leads on to later foods and rightBtn back to earlier ones, so left disappears on
    // page 2 and right on page 0.
    rt::DisplayObject& left = *panel->bar()->childByName("leftBtn");
    rt::DisplayObject& right = *panel->bar()->childByName("rightBtn");
    const double page = panel->row()->width() / 3;
    const double x0 = panel->row()->x();
    tapOn(left);
    wait(200);
    // 200 ms into the move. Had this tap counted, the page read below would not be 1.
    tapOn(left);  // during the move: ignored
    wait(350);
    EXPECT_EQ(panel->page(), 1);
    EXPECT_NEAR(panel->row()->x(), x0 - page, 1e-9);
    EXPECT_TRUE(left.visible());
    EXPECT_TRUE(right.visible());
    tapOn(left);
    wait(550);
    EXPECT_EQ(panel->page(), 2);
    EXPECT_FALSE(left.visible());
    tapOn(right);
    wait(550);
    tapOn(right);
    wait(550);
    EXPECT_EQ(panel->page(), 0);
    EXPECT_NEAR(panel->row()->x(), x0, 1e-9);
    EXPECT_FALSE(right.visible());
    EXPECT_TRUE(left.visible());
}

TEST_F(FoodBarTest, ReleasingDuringTheFlightRestoresTheSizeAndTheFlightStillCounts) {
    openBar({2, 3});
    // Read before the press, because the button behaviour changes the size while the food is held.
    const double width = food(2).width();
    press(centreOf(food(2)));
    wait(100);
    move(MOUTH);
    frames(1);
    release(MOUTH);
    wait(400);
    EXPECT_NEAR(food(2).width(), width, 1e-6) << "the button behaviour gave the size back";
    settle();
    EXPECT_EQ(panel->eatenCount(), 1);
}

TEST_F(FoodBarTest, LeavingMidFlightTakesTheFoodInHandOffTheStage) {
    openBar({2});
    press(centreOf(food(2)));
    // A weak pointer, so that the test does not itself keep the food alive; foods is cleared below
    // for the same reason.
    std::weak_ptr<rt::DisplayObject> held = food(2).shared_from_this();
    ASSERT_EQ(held.lock()->parent(), &game.stage());
    scene->removeChild(panel.get());
    panel.reset();
    foods.clear();
    EXPECT_TRUE(held.expired() || held.lock()->parent() == nullptr);
    EXPECT_EQ(game.stage().dragged(), nullptr);
    // Input and two seconds of frames after the panel has gone: a drag, timer or tween still tied
    // to it would run here.
    move(MOUTH);
    release(MOUTH);
    wait(2000);
}
