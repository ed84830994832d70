// Five moments of scenes two and three each on each level's own art, drawn headless and held to
// that level's reference pictures: scene two as its tray arrives, with its chain under way, with a
// held tool's tip marker, with the bone panel and with Next over the finished panel; scene three
// with its left tray, with its bottom tray, with the left tray back, with the mini-game icon
// beside the breathing mother and with the mother's second look at its end. UPDATE_REFERENCE_PICTURES writes
// the references anew (after a deliberate change of the art); every run leaves its pictures, at the screen's
// size, in the temporary folder.
#include <filesystem>

#include "ScenePlay.h"
#include "design/BonePanel.h"
#include "design/PartThree.h"
#include "design/PartTwo.h"
#include "design/SceneFrame.h"
#include "rt/render.h"
#include "support/ReferencePicture.h"

namespace {

std::filesystem::path referenceDir(int level) {
    return std::filesystem::path(__FILE__).parent_path() / "reference" / ("level" + std::to_string(level));
}

class PartTwoThreePicturesTest : public ScenePlayTest, public ::testing::WithParamInterface<int> {
  protected:
    // A release run: the app-wall button waits for the host's icons instead of a grey square.
    PartTwoThreePicturesTest() : ScenePlayTest(false) {
        loadLevel(level_test::levelPack(GetParam()), GetParam());
    }

    void expectLooksLike(const std::string& moment) {
        const std::string name = moment + "_level" + std::to_string(GetParam());
        const rt::Image got = rt::screenshot(game.stage(), 375, 512);
        rt::writePng(rt::screenshot(game.stage(), 750, 1024),
                     (std::filesystem::temp_directory_path() / (name + ".png")).string());
        reference_picture::expectLooksLike(got, referenceDir(GetParam()) / (moment + ".png"),
                                           std::filesystem::temp_directory_path() / (name + "_actual.png"));
    }
};

// Drawing the stage leaves the play after it a little different, so the arrival is drawn in a
// play of its own and the later moments keep their references.
TEST_P(PartTwoThreePicturesTest, SceneTwoAsItsTrayArrives) {
    std::shared_ptr<pramvale::PartTwo> two;
    {
        ModuleSpace::Scope scope(*space);
        two = pramvale::PartTwo::create();
    }
    game.stage().addChild(two);
    ASSERT_TRUE(waitFor([&] { return two->tray()->y() == 512; }, 2000));
    expectLooksLike("part_two_arrived");
}

TEST_P(PartTwoThreePicturesTest, SceneTwoFromItsChainToNext) {
    std::shared_ptr<pramvale::PartTwo> two;
    {
        ModuleSpace::Scope scope(*space);
        two = pramvale::PartTwo::create();
    }
    game.stage().addChild(two);
    ASSERT_TRUE(waitFor([&] { return two->tray()->y() == 512; }, 2000));
    treatAll(two->cure(), "tool4");
    treat(two->cure(), "tool5", spotsOf(two->cure(), "tool5").front());
    if (HasFatalFailure()) return;
    wait(1000);
    expectLooksLike("part_two_chain");

    // The tool held away from its spots: after a moment its tip marker points at the next one.
    {
        rt::Container& tool5 = *two->cure().getToolItemByName("tool5")->ui();
        const rt::Point grab = level_test::centreOf(tool5);
        press(grab);
        frames(1);
        move({grab.x, grab.y - 40});
        wait(600);
        expectLooksLike("part_two_tip");
        release(game.stage().pointer());
        wait(1000);
    }

    treatAll(two->cure(), "tool5");
    ASSERT_TRUE(waitFor([&] { return two->tray()->childrenTakePointer(); }, 2000));
    treatAll(two->cure(), "tool6");
    pressBadge(*two->cure().getToolItemByName("tool7")->ui());
    treatAll(two->cure(), "tool7");
    if (HasFatalFailure()) return;
    ASSERT_NE(two->openBonePanel(), nullptr);
    ASSERT_TRUE(waitFor([&] { return two->openBonePanel()->arrived(); }, 1500));
    treatAll(two->openBonePanel()->cure(), "tool1");
    if (HasFatalFailure()) return;
    wait(1000);
    expectLooksLike("part_two_bone_panel");

    treatAll(two->openBonePanel()->cure(), "tool2");
    if (HasFatalFailure()) return;
    ASSERT_NE(two->nextButton(), nullptr);
    wait(1000);
    expectLooksLike("part_two_next");
}

TEST_P(PartTwoThreePicturesTest, SceneThreeFromItsTraysToItsEnd) {
    std::shared_ptr<pramvale::PartThree> three;
    {
        ModuleSpace::Scope scope(*space);
        three = pramvale::PartThree::create();
    }
    game.stage().addChild(three);
    wait(1500);
    expectLooksLike("part_three_left_tray");

    click(*three->leftTray()->childByName("tool8"));
    ASSERT_TRUE(waitFor([&] { return three->bottomTray()->childrenTakePointer(); }, 3000));
    treatAll(three->cure(), "tool11");
    if (HasFatalFailure()) return;
    wait(1000);
    expectLooksLike("part_three_bottom_tray");

    treatAll(three->cure(), "tool12");
    pressBadge(*three->cure().getToolItemByName("tool13")->ui());
    treatAll(three->cure(), "tool13");
    ToolItem* tool9 = three->cure().getToolItemByName("tool9");
    ASSERT_TRUE(
        waitFor([&] { return tool9->status() == ToolItemStatus::NORMAL && answers(*tool9->ui()); }, 3000));
    expectLooksLike("part_three_tray_back");
    pressBadge(*tool9->ui());
    treatAll(three->cure(), "tool9");
    if (HasFatalFailure()) return;
    wait(2500);
    expectLooksLike("part_three_game_icon");

    // The mini-game won (its answer comes from the document), then tool10 ends the scene.
    const rt::Point icon = level_test::centreOf(*three->gameIcon());
    press(icon);
    release(icon);
    frames(1);
    three->dispatch(pramvale::scene_event::SUCCESS);
    ToolItem* tool10 = three->cure().getToolItemByName("tool10");
    ASSERT_EQ(tool10->status(), ToolItemStatus::NORMAL);
    treatAll(three->cure(), "tool10");
    if (HasFatalFailure()) return;
    wait(1000);
    expectLooksLike("part_three_end");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PartTwoThreePicturesTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

}  // namespace
