// Scene two played with the finger: the chain tool4 -> tool5 -> tool6 -> tool7, the tray's page
// turn, the bone panel and the Next button; the bone panel closed early; the home button.
#include <memory>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "design/ArtLookup.h"
#include "design/BonePanel.h"
#include "design/PartTwo.h"
#include "design/SneezeBreathing.h"
#include "game/GameEvent.h"

using pramvale::BonePanel;
using pramvale::PartTwo;
using pramvale::SneezeBreathing;

namespace {

constexpr double W = 375, H = 512;

class PartTwoTest : public ScenePlayTest {
  protected:
    PartTwoTest() {
        loadLevel(level_test::levelPack(1));
        {
            ModuleSpace::Scope scope(*space);
            two = PartTwo::create();
        }
        game.stage().addChild(two);
        two->on(context().names().partTwoOver(), [this](rt::Event&) { sent.push_back("partTwoOver"); });
        game.stage().on(GameEvent::LEVEL_QUIT, [this](rt::Event&) { quits.push_back(game.loop().now()); });
    }

    CureModule& care() { return two->cure(); }
    rt::Container& toolArt(const std::string& name) { return *care().getToolItemByName(name)->ui(); }
    bool breathing() { return SneezeBreathing::of(*space).running(); }
    std::size_t commandCount(const char* command) const { return host.count(command); }

    // From the start to the bone panel having arrived, tool7's badge pressed on the way.
    void playToBonePanel() {
        ASSERT_TRUE(waitFor([this] { return two->tray()->y() == H; }, 2000));
        for (const char* tool : {"tool4", "tool5", "tool6"}) {
            treatAll(care(), tool);
            if (HasFatalFailure()) return;
            if (std::string(tool) == "tool5") {
                ASSERT_TRUE(waitFor([this] { return two->tray()->childrenTakePointer(); }, 2000));
            }
        }
        pressBadge(toolArt("tool7"));
        treatAll(care(), "tool7");
        if (HasFatalFailure()) return;
        ASSERT_NE(two->openBonePanel(), nullptr);
        ASSERT_TRUE(waitFor([this] { return two->openBonePanel()->arrived(); }, 1500));
    }
    void finishBonePanel() {
        BonePanel* panel = two->openBonePanel();
        ASSERT_NE(panel, nullptr);
        treatAll(panel->cure(), "tool1");
        treatAll(panel->cure(), "tool2");
    }

    std::shared_ptr<PartTwo> two;
    std::vector<std::string> sent;
    std::vector<std::int64_t> quits;
};

TEST_F(PartTwoTest, ChainRunsInOrderAndNextEndsTheSceneOnceTheBonePanelIsDone) {
    // Built: the tray below the screen on its way up, tool4 alone usable, the mother breathing.
    EXPECT_GT(two->tray()->y(), H);
    EXPECT_EQ(playCount(musics().FX_PANEL), 1u);
    EXPECT_TRUE(breathing());
    EXPECT_EQ(status(care(), "tool4"), ToolItemStatus::NORMAL);
    for (const char* held : {"tool5", "tool6", "tool7"})
        EXPECT_EQ(status(care(), held), ToolItemStatus::UNAVAILABLE);
    ASSERT_TRUE(waitFor([this] { return two->tray()->y() == H; }, 2000));
    EXPECT_NEAR(two->tray()->x(), W / 2, 1e-6);

    treatAll(care(), "tool4");
    EXPECT_EQ(status(care(), "tool4"), ToolItemStatus::UNAVAILABLE);
    EXPECT_EQ(status(care(), "tool5"), ToolItemStatus::NORMAL);
    EXPECT_EQ(status(care(), "tool6"), ToolItemStatus::UNAVAILABLE);

    // After tool5 the tray turns to its second page and takes no presses on the way.
    treatAll(care(), "tool5");
    EXPECT_FALSE(two->tray()->childrenTakePointer());
    ASSERT_TRUE(waitFor([this] { return two->tray()->childrenTakePointer(); }, 2000));
    EXPECT_NEAR(two->tray()->x(), W / 2 - W, 1e-6);
    EXPECT_EQ(status(care(), "tool6"), ToolItemStatus::NORMAL);
    EXPECT_TRUE(answers(toolArt("tool6")));

    treatAll(care(), "tool6");
    ASSERT_EQ(status(care(), "tool7"), ToolItemStatus::NORMAL);
    // tool7's first press only asks for the advertisement and takes the badge away.
    auto& badge = pramvale::child(toolArt("tool7"), "getfree_mc");
    EXPECT_TRUE(badge.visible());
    pressBadge(toolArt("tool7"));
    EXPECT_EQ(commandCount(HostCommand::SHOW_EMBED_UI_AD), 1u);
    EXPECT_FALSE(badge.visible());
    EXPECT_EQ(status(care(), "tool7"), ToolItemStatus::NORMAL);

    treatAll(care(), "tool7");
    // Every spot was clean just before tool7 reported, so the panel opens with the two's
    // care counted as done; its cover closes the two to the pointer, home included.
    EXPECT_TRUE(two->allClean());
    ASSERT_NE(two->openBonePanel(), nullptr);
    EXPECT_FALSE(answers(*two->homeButton()));
    EXPECT_EQ(two->nextButton(), nullptr);
    ASSERT_TRUE(waitFor([this] { return two->openBonePanel()->arrived(); }, 1500));

    finishBonePanel();
    // At "boneOver": tool7 off, its bone spot gone, Next on top of the panel and usable at once.
    ASSERT_TRUE(two->boneDone());
    EXPECT_EQ(status(care(), "tool7"), ToolItemStatus::UNAVAILABLE);
    EXPECT_FALSE(care().getCureItemByName("dirty7_1")->ui()->visible());
    ASSERT_NE(two->nextButton(), nullptr);
    EXPECT_NE(two->openBonePanel(), nullptr);
    EXPECT_TRUE(answers(*two->nextButton()));
    EXPECT_TRUE(sent.empty());

    click(*two->nextButton());
    EXPECT_EQ(sent, std::vector<std::string>{"partTwoOver"});
    EXPECT_EQ(two->nextButton(), nullptr);
    EXPECT_FALSE(breathing());
    EXPECT_EQ(playCount(musics().FX_OVER), 1u);
    // The tray leaves, the panel slides out and is taken away; nothing is sent twice.
    wait(3000);
    EXPECT_GT(two->tray()->y(), H);
    EXPECT_EQ(two->openBonePanel(), nullptr);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(commandCount(HostCommand::SHOW_SCENE_CHANGE_AD), 0u);
}

TEST_F(PartTwoTest, BonePanelClosedEarlyCanBeOpenedAgainWithTool7) {
    playToBonePanel();
    if (HasFatalFailure()) return;
    BonePanel* first = two->openBonePanel();
    click(pramvale::child(*first->art(), "closeBtn"));
    ASSERT_TRUE(waitFor([this] { return two->openBonePanel() == nullptr; }, 2000));
    EXPECT_FALSE(two->boneDone());
    EXPECT_EQ(two->nextButton(), nullptr);
    // The way on: tool7 again on its spot (its spots reset when clean) opens a new panel.
    ASSERT_EQ(status(care(), "tool7"), ToolItemStatus::NORMAL);
    treat(care(), "tool7", "dirty7_1");
    ASSERT_NE(two->openBonePanel(), nullptr);
    ASSERT_TRUE(waitFor([this] { return two->openBonePanel()->arrived(); }, 1500));
    // The two's care reported clean a second time on the way; the end still comes once.
    const std::size_t childrenBefore = two->numChildren();
    finishBonePanel();
    ASSERT_NE(two->nextButton(), nullptr);
    EXPECT_EQ(two->numChildren(), childrenBefore + 1);
    click(*two->nextButton());
    EXPECT_EQ(sent, std::vector<std::string>{"partTwoOver"});
}

TEST_F(PartTwoTest, EachHomeClickAsksForAnAdvertisementAndQuits700MsLater) {
    ASSERT_TRUE(waitFor([this] { return two->tray()->y() == H; }, 2000));
    EXPECT_TRUE(breathing());
    const std::int64_t first = game.loop().now();
    click(*two->homeButton());
    EXPECT_EQ(commandCount(HostCommand::SHOW_SCENE_CHANGE_AD), 1u);
    EXPECT_FALSE(breathing());
    wait(200);
    const std::int64_t second = game.loop().now();
    click(*two->homeButton());
    EXPECT_EQ(commandCount(HostCommand::SHOW_SCENE_CHANGE_AD), 2u);
    wait(1000);
    ASSERT_EQ(quits.size(), 2u);
    EXPECT_NEAR(double(quits[0] - first), 700 + 33, 40);
    EXPECT_NEAR(double(quits[1] - second), 700 + 33, 40);
}

}  // namespace
