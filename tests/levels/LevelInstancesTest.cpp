// The four levels, one design in four modules: each is entered from the main module and played
// from its first scene to its report, with its own names, its own badged clothes and the same
// advertisements, events and mini game.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "LevelRoad.h"
#include "rt/sound.h"

using pramvale::Level;
using pramvale::LevelNames;

namespace {

class LevelInstanceTest : public LevelRoadTest {
  protected:
    // From scene one to the level's report, checking its names, badges, commands and events.
    void playsUnderItsOwnNames(int n);
};

void LevelInstanceTest::playsUnderItsOwnNames(int n) {
    const LevelNames names(n);
    Level* level = enter(n);
    ASSERT_NE(level, nullptr);
    // Wanted foods 6, 2 and 9 (both badged foods); the recipe 3, 7 and 1.
    std::deque<double> chances = {5.1 / 9, 1.1 / 9, 8.1 / 9, 2.1 / 8, 6.1 / 8, 0.1 / 8};
    context().setRandom([&] {
        double r = chances.empty() ? 0.5 : chances.front();
        if (!chances.empty()) chances.pop_front();
        return r;
    });
    EXPECT_EQ(level->levelID(), names.moduleId());
    EXPECT_EQ(sentCount(GameEvent::LEVEL_START), 1);
    // Its track and its five effects, under its own names.
    const auto tracks = played();
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), names.of("sound_bg")), tracks.end());
    for (const char* fx : {"sound_readygo", "sound_ao", "sound_panel", "sound_YES_fx", "sound_over"})
        EXPECT_NE(rt::SoundLibrary::instance().get(names.of(fx)), nullptr) << fx;

    std::vector<std::string> sceneEnds;
    auto hear = [&](rt::DisplayObject& sender, const std::string& type) {
        sender.on(type, [&sceneEnds](rt::Event& e) { sceneEnds.push_back(e.type()); });
    };
    hear(*level->partOne(), names.partOneOver());

    // Scene one, with the level's two badged outfits.
    useSceneOne(*level);
    greet();
    if (HasFatalFailure()) return;
    click(trayControl("tool1"));
    ASSERT_TRUE(waitFor([&] { return scene->clothesPanel() != nullptr; }));
    wait(700);
    EXPECT_EQ(badgedClothes(),
              (std::vector<std::string>{names.clothesItemWithBadge4(), names.clothesItemWithBadge5()}));
    click(*scene->clothesPanel()->childByName(names.clothesItemWithBadge5()));
    ASSERT_TRUE(waitFor([&] { return !clothesOpen() && scene->clothesPanel()->stage() == nullptr; }));
    openFoodBar();
    feedThree();
    makeJuice();
    applyJuice();
    scan();
    if (HasFatalFailure()) return;
    click(*scene->nextButton());
    wait(350);

    ASSERT_NE(level->partTwo(), nullptr);
    hear(*level->partTwo(), names.partTwoOver());
    playSceneTwo(*level);
    wait(350);
    ASSERT_NE(level->partThree(), nullptr);
    hear(*level->partThree(), names.partThreeOver());
    playSceneThreeToIcon(*level);
    if (HasFatalFailure()) return;
    // Lost, then won.
    pressIcon(*level);
    ASSERT_TRUE(waitFor(
        [&] { return level_road::miniLog().results.size() == 1 && !main->currentSmartGame(); }, 5000));
    wait(500);
    ASSERT_TRUE(level->partThree()->gameIcon()->visible());
    pressIcon(*level);
    ASSERT_TRUE(waitFor([&] { return !level->partThree()->gameIcon()->visible(); }, 5000));
    finishSceneThree(*level);
    ASSERT_TRUE(waitFor([&] { return sentCount(GameEvent::LEVEL_PRE_COMPLETE) == 1; }, 3000));

    EXPECT_EQ(sceneEnds,
              (std::vector<std::string>{names.partOneOver(), names.partTwoOver(), names.partThreeOver()}));
    EXPECT_EQ(level_road::miniLog().results, (std::vector<bool>{false, true}));
    // Every advertisement, in order: the badges of an outfit and of foods 6 and 9, a scene
    // change, the badge of tool7, a scene change, the badges of tool13 and tool9.
    const std::string embed = HostCommand::SHOW_EMBED_UI_AD, change = HostCommand::SHOW_SCENE_CHANGE_AD;
    EXPECT_EQ(commands({embed, change}),
              (std::vector<std::string>{embed, embed, embed, change, embed, change, embed, embed}));
    // The reminder was asked for under this level's own flag.
    EXPECT_TRUE(
        IO::readData(std::string(GameModuleBase::LOCAL_NOTIFICATION_FLAG) + names.moduleId()).isBool());
    for (int other = 1; other <= 4; ++other) {
        if (other == n) continue;
        EXPECT_TRUE(
            IO::readData(std::string(GameModuleBase::LOCAL_NOTIFICATION_FLAG) + LevelNames(other).moduleId())
                .isNull());
    }
}

TEST_F(LevelInstanceTest, LevelOnePlaysToItsReport) {
    playsUnderItsOwnNames(1);
}
TEST_F(LevelInstanceTest, LevelTwoPlaysToItsReport) {
    playsUnderItsOwnNames(2);
}
TEST_F(LevelInstanceTest, LevelThreePlaysToItsReport) {
    playsUnderItsOwnNames(3);
}
TEST_F(LevelInstanceTest, LevelFourPlaysToItsReport) {
    playsUnderItsOwnNames(4);
}

}  // namespace
