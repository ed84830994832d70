// The bone panel of scene two on its own: the cover, the drop-in, the two tools in order, the
// report at the last clean spot and the slide out, by care or by the close button.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "design/ArtLookup.h"
#include "design/BonePanel.h"

using pramvale::BonePanel;

namespace {

class BonePanelTest : public ScenePlayTest {
  protected:
    BonePanelTest() {
        loadLevel(level_test::levelPack(1));
        // Something to stand for the dimmed scene beneath the cover.
        beneath = rt::make<rt::Sprite>();
        auto fill = rt::make<rt::Shape>();
        fill->fillRect({0, 0, 375, 512}, 0xBDE3F7);
        beneath->addChild(fill);
        game.stage().addChild(beneath);
        beneath->on(rt::events::PRESS, [this](rt::Event&) { ++pressesBeneath; });

        panel = make<BonePanel>();
        game.stage().addChild(panel);
        for (const char* type : {BonePanel::BONE_OVER, BonePanel::REMOVE_BONE_PANEL})
            panel->on(type, [this, type](rt::Event&) { events.push_back({type, game.loop().now()}); });
    }

    rt::DisplayObject& closeButton() { return pramvale::child(*panel->art(), "closeBtn"); }
    int count(const std::string& type) const {
        int n = 0;
        for (auto& e : events) n += e.type == type ? 1 : 0;
        return n;
    }
    std::int64_t timeOf(const std::string& type) const {
        for (auto& e : events)
            if (e.type == type) return e.at;
        return -1;
    }
    void arrive() {
        ASSERT_TRUE(waitFor([this] { return panel->arrived(); }, 1500));
    }
    void treatTool(const std::string& tool) { treatAll(panel->cure(), tool); }

    struct Sent {
        std::string type;
        std::int64_t at;
    };
    std::shared_ptr<rt::Sprite> beneath;
    std::shared_ptr<BonePanel> panel;
    std::vector<Sent> events;
    int pressesBeneath = 0;
};

TEST_F(BonePanelTest, CoverTakesEveryPressAndThePanelAnswersOnlyOnceItHasArrived) {
    // Dropping in: a press on the close button, or anywhere, lands on the cover.
    const std::int64_t start = game.loop().now();
    EXPECT_FALSE(reaches(level_test::centreOf(*panel->art()), closeButton()));
    tap({20, 500});
    tap(level_test::centreOf(*panel->art()));
    EXPECT_EQ(pressesBeneath, 0);
    EXPECT_LT(panel->art()->y(), 0);

    arrive();
    EXPECT_NEAR(double(game.loop().now() - start), 900, 40);
    EXPECT_NEAR(panel->art()->y(), 512 * 0.5, 1e-6);
    auto& boot = pramvale::child<rt::Clip>(*panel->art(), "bootMc");
    EXPECT_TRUE(boot.isPlaying());
    EXPECT_GE(boot.currentFrame(), 2);
    EXPECT_TRUE(answers(closeButton()));
    tap({20, 500});
    EXPECT_EQ(pressesBeneath, 0);
    EXPECT_TRUE(events.empty());

    // tool2 waits for tool1.
    EXPECT_EQ(status(panel->cure(), "tool1"), ToolItemStatus::NORMAL);
    EXPECT_EQ(status(panel->cure(), "tool2"), ToolItemStatus::UNAVAILABLE);
}

TEST_F(BonePanelTest, LastCleanSpotReportsAtOnceThenThePanelSlidesOutAfter1200Ms) {
    arrive();
    treatTool("tool1");
    EXPECT_EQ(status(panel->cure(), "tool1"), ToolItemStatus::UNAVAILABLE);
    EXPECT_EQ(status(panel->cure(), "tool2"), ToolItemStatus::NORMAL);
    EXPECT_EQ(count(BonePanel::BONE_OVER), 0);
    treatTool("tool2");
    ASSERT_EQ(count(BonePanel::BONE_OVER), 1);
    // Still fully shown when it reports; it leaves 1200 ms later, taking 0.8 s.
    EXPECT_NEAR(panel->art()->y(), 512 * 0.5, 1e-6);
    const std::int64_t over = timeOf(BonePanel::BONE_OVER);
    ASSERT_TRUE(waitFor([this] { return count(BonePanel::REMOVE_BONE_PANEL) > 0; }, 3000));
    EXPECT_NEAR(double(timeOf(BonePanel::REMOVE_BONE_PANEL) - over), 2000, 40);
    EXPECT_EQ(panel->cover()->parent(), nullptr);
    EXPECT_LT(panel->art()->y() + panel->art()->height() / 2, 0);
    wait(3000);
    EXPECT_EQ(count(BonePanel::BONE_OVER), 1);
    EXPECT_EQ(count(BonePanel::REMOVE_BONE_PANEL), 1);
}

TEST_F(BonePanelTest, CloseButtonSendsThePanelAwayOnceWhenever) {
    enum class When { BeforeAnySpot, DuringTheWaitAfterTheReport };
    struct Case {
        const char* name;
        When when;
        bool boneOver;
    };
    const Case cases[] = {{"before any spot is clean", When::BeforeAnySpot, false},
                          {"during the wait after the report", When::DuringTheWaitAfterTheReport, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel per case.
        panel->removeFromParent();
        panel = make<BonePanel>();
        game.stage().addChild(panel);
        events.clear();
        for (const char* type : {BonePanel::BONE_OVER, BonePanel::REMOVE_BONE_PANEL})
            panel->on(type, [this, type](rt::Event&) { events.push_back({type, game.loop().now()}); });
        arrive();
        if (HasFatalFailure()) return;

        // When the slide that ends the panel begins.
        std::int64_t lastSlide = 0;
        if (c.when == When::BeforeAnySpot) {
            click(closeButton());
            lastSlide = game.loop().now() - 33;
        } else {
            treatTool("tool1");
            treatTool("tool2");
            if (HasFatalFailure()) return;
            // Well inside the 1200 ms: the slide still runs when the wait ends and starts it again.
            wait(300);
            click(closeButton());
            lastSlide = timeOf(BonePanel::BONE_OVER) + BonePanel::LEAVE_DELAY_MS;
        }
        ASSERT_TRUE(waitFor([this] { return count(BonePanel::REMOVE_BONE_PANEL) > 0; }, 3000));
        EXPECT_NEAR(double(timeOf(BonePanel::REMOVE_BONE_PANEL) - lastSlide), 800, 70);
        wait(2500);
        EXPECT_EQ(count(BonePanel::REMOVE_BONE_PANEL), 1);
        EXPECT_EQ(count(BonePanel::BONE_OVER), c.boneOver ? 1 : 0);
        EXPECT_EQ(panel->cover()->parent(), nullptr);
        // Gone for good: a click now asks for nothing.
        tap(level_test::centreOf(closeButton()));
        wait(1000);
        EXPECT_EQ(count(BonePanel::REMOVE_BONE_PANEL), 1);
    }
}

TEST_F(BonePanelTest, CareFinishedWhileSlidingOutStillReports) {
    arrive();
    treatTool("tool1");
    // tool2 on its spots until one is left, which is then caught and let go: it cleans by itself.
    ToolItem* tool2Item = panel->cure().getToolItemByName("tool2");
    auto uncleaned = [&] {
        std::vector<std::string> left;
        for (CureItem* spot : *tool2Item->targetCureItems())
            if (spot->cleanedTimes() == 0)
                left.push_back(spot->ui()->name().substr(0, spot->ui()->name().find('$')));
        return left;
    };
    while (uncleaned().size() > 1) {
        treat(panel->cure(), "tool2", uncleaned().front());
        if (HasFatalFailure()) return;
    }
    // The shipped art keeps tool2's spots apart, so one stroke never cleans the last two at once.
    ASSERT_EQ(uncleaned().size(), 1u) << "one stroke cleaned tool2's last two spots";
    const std::string last = uncleaned().front();
    CureItem* lastSpot = panel->cure().getCureItemByName(last);
    rt::Container& tool2 = *panel->cure().getToolItemByName("tool2")->ui();
    const rt::Point grab = level_test::centreOf(tool2);
    const rt::Point from = catchPointOf(tool2);
    const rt::Point to = lastSpot->ui()->stageBounds().center();
    press(grab);
    frames(1);
    move({grab.x + to.x - from.x, grab.y + to.y - from.y});
    ASSERT_TRUE(waitFor([&] { return lastSpot->status() != CureItemStatus::NORMAL; }, 1000));
    release(game.stage().pointer());
    ASSERT_EQ(lastSpot->cleanedTimes(), 0);
    // The child closes the panel while the last spot still fills.
    const std::int64_t closedAt = game.loop().now();
    click(closeButton());
    ASSERT_TRUE(waitFor([this] { return count(BonePanel::REMOVE_BONE_PANEL) > 0; }, 5000));
    ASSERT_TRUE(waitFor([this] { return count(BonePanel::BONE_OVER) > 0; }, 5000));
    EXPECT_GT(timeOf(BonePanel::BONE_OVER), closedAt);
    wait(2500);
    EXPECT_EQ(count(BonePanel::BONE_OVER), 1);
    EXPECT_EQ(count(BonePanel::REMOVE_BONE_PANEL), 1);
}

}  // namespace
