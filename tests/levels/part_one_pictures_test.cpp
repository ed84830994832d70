// Five moments of scene one on each level's own art, drawn headless and held to that level's
// reference pictures: the mother arrived, the clothes pop-up, the food bar, the juicer, the
// scan. With UPDATE_REFERENCE_PICTURES set the references are written anew (after a deliberate
// change of the art); every run also leaves its pictures in the temporary folder to look at.
#include <deque>
#include <filesystem>

#include "PartOnePlay.h"
#include "rt/render.h"
#include "support/ReferencePicture.h"

namespace {

std::filesystem::path referenceDir(int level) {
    return std::filesystem::path(__FILE__).parent_path() / "reference" / ("level" + std::to_string(level));
}

}  // namespace

class PartOnePicturesTest : public PartOnePlayTest, public ::testing::WithParamInterface<int> {
  protected:
    // A release run: the app-wall button shows the host's icons (none here), not a grey square.
    PartOnePicturesTest() : PartOnePlayTest(false) {}

    // The stage at the design size, compared with its reference (or written as the reference).
    void expectLooksLike(const std::string& moment) {
        const int level = GetParam();
        const std::string name = "part_one_" + moment + "_level" + std::to_string(level);
        const rt::Image got = rt::screenshot(game.stage(), 375, 512);
        const auto large = std::filesystem::temp_directory_path() / (name + ".png");
        rt::writePng(rt::screenshot(game.stage(), 750, 1024), large.string());
        reference_picture::expectLooksLike(got, referenceDir(level) / ("part_one_" + moment + ".png"),
                                           std::filesystem::temp_directory_path() / (name + "_actual.png"));
    }
};

TEST_P(PartOnePicturesTest, FiveMomentsLookAsTheyDid) {
    const int level = GetParam();
    auto pack = rt::ArtPack::open(level_test::levelPack(level));
    for (const char* needed :
         {"bg", "body1", "doctor", "toolMc1", "clothesPanel", "foodBar", "panel_3", "scanningMc"})
        if (!pack->hasSymbol(pramvale::LevelNames(level).of(needed)))
            FAIL() << "level " << level << "'s pack does not hold its " << needed;
    loadLevel(level_test::levelPack(level), level);
    // Wanted foods 4, 2, 8; the recipe 2, 5, 7.
    std::deque<double> chances = {3.1 / 9, 1.1 / 9, 7.1 / 9, 1.1 / 8, 4.1 / 8, 6.1 / 8};
    context().setRandom([&] {
        double r = chances.empty() ? 0.5 : chances.front();
        if (!chances.empty()) chances.pop_front();
        return r;
    });
    openScene();

    wait(2300);
    expectLooksLike("mother_arrived");

    greet();
    click(trayControl("tool1"));
    wait(700);
    expectLooksLike("clothes_popup");
    click(*scene->clothesPanel()->childByName("mc3"));
    wait(500);

    openFoodBar();
    wait(600);
    expectLooksLike("food_bar");
    feedThree();

    ASSERT_TRUE(waitFor([&] { return trayControl("game1").visible() && answers(trayControl("game1")); }));
    click(trayControl("game1"));
    wait(700);
    expectLooksLike("juicer");
    wait(400);
    {
        pramvale::JuicerPanel& juicer = *scene->juicerPanel();
        for (int fruit : std::vector<int>(juicer.recipe())) {
            auto* art = juicer.art()->childAs<rt::Container>("tools")->childAs<rt::Container>(
                "tool" + std::to_string(fruit));
            dragToolOnto(*art, *juicer.care()->getCureItemByName("dirty" + std::to_string(fruit) + "_1"));
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    ASSERT_TRUE(waitFor([&] { return !juicerOpen(); }, 8000));
    applyJuice();
    ASSERT_FALSE(HasFatalFailure());

    // The scan under way: the wand over the mother, hidden while the scan plays.
    ASSERT_TRUE(waitFor([&] { return scene->wand() && scene->wand()->x() >= 0 && answers(*scene->wand()); }));
    rt::Clip& wand = *scene->wand();
    const rt::Point grab = *pointOn(wand);
    const rt::Point target = level_test::originOf(motherPart("scannMc"));
    const rt::Point from = level_test::centreOf(wand);
    press(grab);
    move({grab.x + target.x - from.x, grab.y + target.y - from.y});
    frames(12);
    expectLooksLike("scan");
    release(game.stage().pointer());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PartOnePicturesTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });
