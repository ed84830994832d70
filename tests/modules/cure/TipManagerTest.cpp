// Named hints: delays, replacement, bars for the run and for good, placement, hops, and a
// registry that starts afresh with every load of a module.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CareFixture.h"
#include "manager/TipManager.h"

namespace {

class TipManagerTest : public CareTest {
  protected:
    TipManagerTest() {
        holder = rt::make<rt::Sprite>();
        holder->setPosition(10, 20);
        stage->addChild(holder);
        target = box(100, 60);
        target->setPosition(50, 70);
        holder->addChild(target);
    }

    // A sprite drawing a w x h box from its origin.
    static std::shared_ptr<rt::Sprite> box(double w, double h, double x = 0, double y = 0) {
        auto sprite = rt::make<rt::Sprite>();
        auto fill = rt::make<rt::Shape>();
        fill->fillRect({x, y, w, h}, 0x336699);
        sprite->addChild(fill);
        return sprite;
    }
    // A marker 20 x 10 round its origin.
    static std::shared_ptr<rt::Sprite> marker() { return box(20, 10, -10, -5); }
    bool shown(const std::shared_ptr<rt::Sprite>& tip) const { return tip->parent() == stage.get(); }

    std::shared_ptr<rt::Sprite> holder;
    std::shared_ptr<rt::Sprite> target;
};

TEST_F(TipManagerTest, AMarkerSitsOnTheCentreOfItsTargetSquareAndTakesNoPointer) {
    auto tip = marker();
    TipManager::showTip("hint", target.get(), tip);
    ASSERT_TRUE(shown(tip));
    EXPECT_EQ(stage->childAt(stage->numChildren() - 1), tip.get());
    EXPECT_DOUBLE_EQ(tip->x(), 110);  // (50 + 100 / 2) in the holder at 10
    EXPECT_DOUBLE_EQ(tip->y(), 120);  // (70 + 60 / 2) in the holder at 20
    EXPECT_DOUBLE_EQ(tip->width(), 10);
    EXPECT_DOUBLE_EQ(tip->height(), 10);
    EXPECT_FALSE(tip->takesPointer());
    EXPECT_FALSE(tip->childrenTakePointer());

    // A marker that has a parent already is placed in that parent's space and stays there.
    auto placed = marker();
    holder->addChild(placed);
    TipManager::showTip("placed", target.get(), placed);
    EXPECT_EQ(placed->parent(), holder.get());
    EXPECT_DOUBLE_EQ(placed->x(), 100);
    EXPECT_DOUBLE_EQ(placed->y(), 100);
}

TEST_F(TipManagerTest, ADelayedHintShowsWhenItsDelayEndsUnlessRemovedOrReplacedFirst) {
    auto first = marker(), second = marker(), removed = marker();
    TipManager::showTip("hint", target.get(), first, 0, false, 100);
    TipManager::showTip("gone", target.get(), removed, 0, false, 100);
    frames(5);
    TipManager::showTip("hint", target.get(), second, 0, false, 100);  // replaces the pending one
    TipManager::removeTip("gone");
    frames(5);
    EXPECT_FALSE(shown(first));
    EXPECT_FALSE(shown(second));
    frames(5);
    EXPECT_FALSE(shown(first));
    EXPECT_TRUE(shown(second));
    frames(50);
    EXPECT_FALSE(shown(removed));

    // A shown hint replaced by another of its name fades out, growing, and leaves.
    auto third = marker();
    TipManager::showTip("hint", target.get(), third);
    frames(25);
    EXPECT_TRUE(shown(second));
    EXPECT_GT(second->alpha(), 0);
    EXPECT_LT(second->alpha(), 1);
    EXPECT_GT(second->scaleX(), 0.5);  // made square: half its width
    frames(26);
    EXPECT_FALSE(shown(second));
    EXPECT_DOUBLE_EQ(second->scaleX(), 0.75);
    EXPECT_DOUBLE_EQ(second->scaleY(), 1.5);
    EXPECT_TRUE(shown(third));
}

TEST_F(TipManagerTest, BarredNamesShowNothing) {
    auto once = marker(), again = marker();
    TipManager::showTip("once", target.get(), once, 0, true);
    EXPECT_TRUE(shown(once));
    TipManager::removeTip("once");
    TipManager::showTip("once", target.get(), again);
    frames(60);
    EXPECT_FALSE(shown(once));
    EXPECT_FALSE(shown(again));

    // For good: only removeTip with neverShowAgain stores the bar.
    auto kept = marker(), refused = marker();
    TipManager::showTip("stored", target.get(), kept);
    TipManager::removeTip("stored", true);
    EXPECT_EQ(IO::readData("TIP__stored"), Value(true));
    TipManager::showTip("stored", target.get(), refused);
    EXPECT_FALSE(shown(refused));
}

TEST_F(TipManagerTest, AHintDueOverATargetOffTheStageOrGoneIsNotShown) {
    auto offStage = box(10, 10);
    auto tip = marker(), lost = marker();
    TipManager::showTip("off", offStage.get(), tip, 0, false, 100);
    {
        auto gone = box(10, 10);
        holder->addChild(gone);
        TipManager::showTip("lost", gone.get(), lost, 0, false, 100);
        gone->removeFromParent();
    }
    frames(10);
    EXPECT_FALSE(shown(tip));
    EXPECT_FALSE(shown(lost));
    holder->addChild(offStage);  // too late: a hint is due once
    frames(10);
    EXPECT_FALSE(shown(tip));
    TipManager::removeTip("off");
    TipManager::removeTip("lost");
    TipManager::removeTip("");
    EXPECT_TRUE(errors.empty());
}

TEST_F(TipManagerTest, AHopRemovedDuringItsThirdHopPutsTheTargetBackAtOnce) {
    target->setPosition(50, 200);
    TipManager::jumpTip("hop", target.get());
    loop.advance(4750);  // 2.3 s per hop: in the middle of the third rise
    EXPECT_LT(target->y(), 200);
    EXPECT_GT(target->y(), 150);
    TipManager::removeTip("hop");
    EXPECT_DOUBLE_EQ(target->y(), 200);
    EXPECT_DOUBLE_EQ(target->x(), 50);
    loop.advance(20000);
    EXPECT_DOUBLE_EQ(target->y(), 200);
}

TEST_F(TipManagerTest, AHintWithAShowTimeGoesByItselfAndItsRemovalIsNotCancelled) {
    auto timed = marker(), later = marker();
    TipManager::showTip("timed", target.get(), timed, 200);
    EXPECT_TRUE(shown(timed));
    frames(5);
    TipManager::removeTip("timed");
    TipManager::showTip("timed", target.get(), later);
    frames(15);  // the first hint's removal comes at 200 ms and takes the second one
    frames(51);
    EXPECT_FALSE(shown(later));
}

TEST_F(TipManagerTest, EveryLoadOfAModuleStartsWithNoHintsAndNoBars) {
    auto barred = marker(), pending = marker(), fresh = marker();
    auto level = ModuleSpace::create("Level", carePack);
    TipManager::showTip("once", target.get(), barred, 0, true);
    TipManager::showTip("pending", target.get(), pending, 0, false, 100);
    ASSERT_TRUE(shown(barred));
    level->end();
    EXPECT_FALSE(shown(barred));  // taken down with the load
    frames(20);
    EXPECT_FALSE(shown(pending));  // its delay ended with the load

    auto replay = ModuleSpace::create("Level", carePack);
    TipManager::showTip("once", target.get(), fresh, 0, true);
    EXPECT_TRUE(shown(fresh));
    replay->end();
}

}  // namespace
