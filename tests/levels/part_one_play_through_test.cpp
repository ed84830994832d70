// Scene one played from the doctor's OK to Next by pointer input alone, on the stand-in art and
// on level 1's own pack: the scene's events, the host commands and the level's sounds in order.
#include <deque>

#include "PartOnePlay.h"
#include "api/AdAPI.h"

namespace {

struct ArtCase {
    const char* name;
    std::string pack;
    bool ownArt;
};

std::string missingFirstHalfArt(const rt::ArtPack& pack) {
    pramvale::LevelNames names(1);
    using namespace pramvale;
    for (const char* s : {symbol::BG, symbol::HOME_BTN, symbol::NEXT_BTN, symbol::HAND_TIP, symbol::BODY1,
                          symbol::DOCTOR, symbol::TOOL_MC1, symbol::OXYGEN, symbol::CLOTHES_PANEL,
                          symbol::SCANNING_MC, symbol::FOOD_BAR, symbol::JUICER_PANEL})
        if (!pack.hasSymbol(names.of(s))) return names.of(s);
    for (const char* s : {sound::READYGO, sound::AO, sound::PANEL, sound::YES, sound::OVER})
        if (!pack.sound(names.of(s))) return names.of(s);
    return "";
}

}  // namespace

class PartOnePlayThroughTest : public PartOnePlayTest, public ::testing::WithParamInterface<ArtCase> {
  protected:
    // A release run, so that the host hears everything a player's game sends.
    PartOnePlayThroughTest() : PartOnePlayTest(false) {}
};

TEST_P(PartOnePlayThroughTest, FromTheGreetingToNextWithEveryCommandAndSoundInOrder) {
    if (GetParam().ownArt) {
        const std::string missing = missingFirstHalfArt(*rt::ArtPack::open(GetParam().pack));
        ASSERT_EQ(missing, "") << "level 1's pack does not hold what scene one needs";
    }
    loadLevel(GetParam().pack);
    // Wanted foods 6 and 9 carry badges (6 on the second page, 9 on the third); the recipe is
    // fruits 3, 7 and 1.
    std::deque<double> chances = {5.1 / 9, 1.1 / 9, 8.1 / 9, 2.1 / 8, 6.1 / 8, 0.1 / 8};
    context().setRandom([&] {
        double r = chances.empty() ? 0.5 : chances.front();
        if (!chances.empty()) chances.pop_front();
        return r;
    });
    // As the start screen's button does, the banner is shown before the level.
    AdAPI::showBannerAd();
    openScene();

    greet();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(events, std::vector<std::string>{"timerPanelStart"});

    // A badged outfit (level 1: mc1 and mc2): its first tap asks for the advertisement and
    // still chooses it.
    chooseOutfit("mc2");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(motherPart("clothes").as<rt::Clip>()->currentFrame(), 2);

    // A wrong food first: it bounces and counts for nothing.
    {
        openFoodBar();
        ASSERT_FALSE(HasFatalFailure());
        auto& bar = *scene->foodBar();
        ASSERT_EQ(bar.wantedFood(), 6);
        feed(*bar.row()->childByName("tool1"), pramvale::FoodBarPanel::shared(*space).eatFoodPoint);
        wait(1000);
        EXPECT_EQ(bar.eatenCount(), 0);
        EXPECT_EQ(bar.wantedFood(), 6);
    }
    feedThree();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(scene->tasksDone(), 1);
    EXPECT_EQ(scene->wand(), nullptr) << "no scan before the juice";

    makeJuice();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return !juicerOpen(); }, 3000));
    applyJuice();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(scene->tasksDone(), 2);

    scan();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(scene->wand()->currentFrame(), 2);
    click(*scene->nextButton());
    EXPECT_EQ(events.back(), context().names().partOneOver());
    click(*scene->homeButton());
    wait(800);

    EXPECT_EQ(events,
              (std::vector<std::string>{"timerPanelStart", context().names().partOneOver(), "ge_levelQuit"}));
    const std::string shown = std::string(HostCommand::SET_BANNER_AD_VISIBLE) + "{\"visible\":true}";
    const std::string hidden = std::string(HostCommand::SET_BANNER_AD_VISIBLE) + "{\"visible\":false}";
    EXPECT_EQ(commands(), (std::vector<std::string>{shown,
                                                    hidden,  // the clothes pop-up opens
                                                    HostCommand::SHOW_EMBED_UI_AD,         // mc2's badge
                                                    shown,                                 // ... and closes
                                                    HostCommand::SHOW_EMBED_UI_AD,         // food 6's badge
                                                    HostCommand::SHOW_EMBED_UI_AD,         // food 9's badge
                                                    hidden,                                // the juicer opens
                                                    shown,                                 // ... and closes
                                                    HostCommand::SHOW_SCENE_CHANGE_AD}));  // home

    // The level's own effects, in order.
    const pramvale::Musics& fx = musics();
    std::vector<std::string> effects;
    for (const std::string& name : played())
        for (const std::string* f : {&fx.FX_READYGO, &fx.FX_AO, &fx.FX_PANEL, &fx.FX_YES, &fx.FX_OVER})
            if (context().art().sound(*f)->name == name) effects.push_back(*f);
    EXPECT_EQ(effects, (std::vector<std::string>{fx.FX_READYGO,
                                                 fx.FX_PANEL,  // clothes button
                                                 fx.FX_OVER,   // outfit chosen
                                                 fx.FX_PANEL,  // food button
                                                 fx.FX_AO,     // the wrong food
                                                 fx.FX_YES, fx.FX_YES, fx.FX_YES,
                                                 fx.FX_OVER,     // the bar's end
                                                 fx.FX_PANEL,    // the tray comes back
                                                 fx.FX_PANEL,    // juicer icon
                                                 fx.FX_PANEL,    // the juicer pop-up opens
                                                 fx.FX_YES,      // the recipe's last fruit
                                                 fx.FX_OVER}));  // Next
}

INSTANTIATE_TEST_SUITE_P(Art, PartOnePlayThroughTest,
                         ::testing::Values(ArtCase{"StandIn", level_test::standInPack(1), false},
                                           ArtCase{"LevelOnesOwn", level_test::levelPack(1), true}),
                         [](const auto& test) { return std::string(test.param.name); });
