// Five moments of scene one on level 1's own art, drawn headless and held to reference
// pictures: the mother arrived, the clothes pop-up, the food bar, the juicer, the scan. With
// UPDATE_REFERENCE_PICTURES set the references are written anew (after a deliberate change of
// the art); every run also leaves its pictures in the temporary folder to look at.
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "PartOnePlay.h"
#include "rt/render.h"

namespace {

std::filesystem::path referenceDir() {
    return std::filesystem::path(__FILE__).parent_path() / "reference";
}

// How many pixels differ from the reference by more than `tolerance` on some channel.
int differingPixels(const rt::Image& got, const rt::Image& want, int tolerance) {
    if (got.width != want.width || got.height != want.height) return got.width * got.height + 1;
    int differing = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        for (int shift : {24, 16, 8, 0}) {
            const int g = (got.pixels[i] >> shift) & 0xFF, w = (want.pixels[i] >> shift) & 0xFF;
            if (std::abs(g - w) > tolerance) {
                ++differing;
                break;
            }
        }
    return differing;
}

}  // namespace

class PartOnePicturesTest : public PartOnePlayTest {
  protected:
    // A release run: the app-wall button shows the host's icons (none here), not a grey square.
    PartOnePicturesTest() : PartOnePlayTest(false) {}

    // The stage at the design size, compared with its reference (or written as the reference).
    void expectLooksLike(const std::string& moment) {
        const rt::Image got = rt::screenshot(game.stage(), 375, 512);
        const auto large = std::filesystem::temp_directory_path() / ("part_one_" + moment + ".png");
        rt::writePng(rt::screenshot(game.stage(), 750, 1024), large.string());
        const auto reference = referenceDir() / ("part_one_" + moment + ".png");
        if (std::getenv("UPDATE_REFERENCE_PICTURES") != nullptr) {
            std::filesystem::create_directories(referenceDir());
            ASSERT_TRUE(rt::writePng(got, reference.string()));
            return;
        }
        auto want = rt::readPng(reference.string());
        ASSERT_TRUE(want.has_value()) << "no reference picture " << reference;
        // Library versions move edges by a shade; the scene itself must not change.
        const int differing = differingPixels(got, *want, 24);
        const auto actual = std::filesystem::temp_directory_path() / ("part_one_" + moment + "_actual.png");
        EXPECT_LE(differing, got.width * got.height / 200)
            << differing << " pixels of " << moment << " differ from " << reference
            << "; this run's: " << actual;
        if (differing > got.width * got.height / 200) rt::writePng(got, actual.string());
    }
};

TEST_F(PartOnePicturesTest, FiveMomentsLookAsTheyDid) {
    auto pack = rt::ArtPack::open(level_test::levelPack(1));
    for (const char* needed :
         {"bg", "body1", "doctor", "toolMc1", "clothesPanel", "foodBar", "panel_3", "scanningMc"})
        if (!pack->hasSymbol(pramvale::LevelNames(1).of(needed)))
            GTEST_SKIP() << "level 1's pack does not hold its " << needed << " yet";
    loadLevel(level_test::levelPack(1));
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
