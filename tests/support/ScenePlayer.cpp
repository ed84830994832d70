/*
 * Plays a level's three scenes by sending presses, moves and releases to the headless stage and
 * letting game time pass until the expected state appears. Small actions (greeting, feeding,
 * dragging a tool) are joined into whole-scene runs, which must go in scene order since each waits
 * for controls that the step before brings up. Drags share one scheme: find a point where a press
 * reaches the thing, then move the pointer by the distance between the tool's catching point and
 * the target. A fatal assertion leaves just the method it stands in, so callers test
 * HasFatalFailure before going on.
 */
#include "ScenePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "api/HostCommands.h"
#include "design/BonePanel.h"
#include "design/FoodBarPanel.h"
#include "design/JuicerPanel.h"
#include "design/LevelNames.h"
#include "design/PartThree.h"
#include "design/PartTwo.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemStatus.h"
#include "property/PropertyManager.h"
#include "property/core/GetFreeProperty.h"
#include "rt/stage.h"

namespace scene_play {

using ::testing::Test;

// Looks the button up anew on each call and needs the doctor to exist, which is why greet tests
// the doctor first in its condition.
rt::DisplayObject& ScenePlayer::okButton() {
    return *scene->doctor()->childAs<rt::Container>("dialogBox")->childByName("okBtn");
}

// Judged by the pop-up's registered property, not by the panel being on the stage; the two can end
// at different times, so the outfit waits ask for both.
bool ScenePlayer::clothesOpen() {
    return PropertyManager::getProperty(pramvale::PartOne::CLOTHES_POPUP_ID) != nullptr;
}

bool ScenePlayer::juicerOpen() {
    return PropertyManager::getProperty(pramvale::JuicerPanel::POPUP_ID) != nullptr;
}

void ScenePlayer::greet() {
    ASSERT_TRUE(
        waitFor([&] { return scene->doctor() != nullptr && okButton().stage() && answers(okButton()); }));
    click(okButton());
    // The wait ends on whatever report is in events, so the list must be empty before the
    // greeting; useSceneOne clears it.
    ASSERT_TRUE(waitFor([&] { return !events.empty(); })) << "the tray never came in";
}

void ScenePlayer::chooseOutfit(const std::string& item) {
    click(trayControl("tool1"));
    ASSERT_TRUE(
        waitFor([&] { return scene->clothesPanel() && answers(*scene->clothesPanel()->childByName(item)); }));
    game_.advance(700);  // grown in
    click(*scene->clothesPanel()->childByName(item));
    ASSERT_TRUE(waitFor([&] { return !clothesOpen() && scene->clothesPanel()->stage() == nullptr; }));
}

void ScenePlayer::openFoodBar() {
    click(trayControl("tool2"));
    // The small margin above 512 keeps a rounding remainder in the bar's position from holding up
    // the wait.
    ASSERT_TRUE(waitFor([&] { return scene->foodBar() && scene->foodBar()->bar()->y() <= 512.001; }));
    game_.step(2);
}

void ScenePlayer::feedThree() {
    for (int eaten = 0; eaten < 3; ++eaten) {
        pramvale::FoodBarPanel& bar = *scene->foodBar();
        // Asked afresh for each food, since the wanted one may change after a food is eaten.
        const int wanted = bar.wantedFood();
        rt::DisplayObject& food = *bar.row()->childByName("tool" + std::to_string(wanted));
        for (int tries = 0; tries < 4 && !answers(food); ++tries) {
            // The row is taken as three pages of equal width, and the cast cuts off the fraction:
            // in a row 1500 wide, a food at x 700 gives 700 / 500 = 1.4, so page 1.
            const int page = static_cast<int>(food.x() / (bar.row()->width() / 3));
            // A higher page is sought with leftBtn, an equal or lower one with rightBtn. The loop
            // stops as soon as the food answers, and after four tries the assertion below decides.
            click(*bar.bar()->childByName(page > bar.page() ? "leftBtn" : "rightBtn"));
            game_.advance(600);
        }
        ASSERT_TRUE(answers(food)) << "food " << wanted << " cannot be reached";
        const std::string badgeName = "getfree_mc" + std::to_string(wanted);
        if (auto* badge = bar.row()->childByName(badgeName); badge && badge->visible()) click(food);
        feed(food, pramvale::FoodBarPanel::shared(*space_).eatFoodPoint);
        // The count must match exactly, so the bar has to start with nothing eaten: the third
        // food, with eaten at 2, waits for 3.
        ASSERT_TRUE(waitFor([&] { return bar.eatenCount() == eaten + 1; }, 3000)) << "food " << wanted;
        game_.advance(100);
    }
    ASSERT_TRUE(waitFor([&] { return scene->foodBar()->parent() == nullptr; })) << "the bar never left";
}

// Press, move and release each get a frame of their own, so the game sees the food held, then over
// the mouth, then dropped. The pointer itself goes to the mouth, with no correction for where the
// food was gripped.
void ScenePlayer::feed(rt::DisplayObject& food, rt::Point mouth) {
    auto p = pointOn(food);
    ASSERT_TRUE(p);
    game_.press(*p);
    game_.step();
    game_.move(mouth);
    game_.step();
    game_.release(mouth);
    game_.step();
}

void ScenePlayer::dragToolOnto(rt::Container& tool, CureItem& spot) {
    auto grab = pointOn(tool);
    ASSERT_TRUE(grab) << "\"" << tool.name() << "\" cannot be taken";
    // Read before the press, so that a cleaning which starts and ends during the drag still counts
    // as new.
    const int cleanedBefore = spot.cleanedTimes();
    game_.press(*grab);
    game_.step();
    // Measured after the press has had its frame, so a shift of the tool on being picked up is
    // already included.
    const rt::DisplayObject* hit = tool.childByName(ToolItem::HIT_AREA_NAME);
    const rt::Point from = hit != nullptr ? centreOf(*hit) : originOf(tool);
    // The pointer moves by the gap between catching point and spot, not to the spot itself:
    // gripped at (100, 200) with the catching point at (120, 180) and the spot at (400, 300), it
    // goes to (380, 320).
    const rt::Point to = centreOf(*spot.ui());
    // Straight there in one move: on the way the tool would catch whatever spot it crossed.
    game_.move({grab->x + (to.x - from.x), grab->y + (to.y - from.y)});
    game_.step();
    // Either sign will do: a status other than NORMAL shows a cleaning under way, a higher count
    // one that is already over.
    const bool caught = waitFor(
        [&] { return spot.status() != CureItemStatus::NORMAL || spot.cleanedTimes() > cleanedBefore; }, 2000);
    // Let go before the catch is asserted, so a failed catch does not leave the pointer pressed.
    game_.release(game_.stage().pointer());
    game_.step();
    ASSERT_TRUE(caught) << "\"" << tool.name() << "\" did not catch \"" << spot.ui()->name() << "\"";
    ASSERT_TRUE(waitFor([&] { return spot.cleanedTimes() > cleanedBefore; })) << "never clean";
}

void ScenePlayer::makeJuice() {
    ASSERT_TRUE(waitFor([&] { return trayControl("game1").visible() && answers(trayControl("game1")); }));
    click(trayControl("game1"));
    ASSERT_TRUE(scene->juicerPanel());
    game_.advance(1100);
    pramvale::JuicerPanel& juicer = *scene->juicerPanel();
    CureModule* care = juicer.care();
    ASSERT_NE(care, nullptr);
    // The loop runs over its own copy of the recipe, so changes in the juicer while fruit is
    // dropped cannot upset it. Fruit 3 means the art "tool3" and the slot "dirty3_1".
    for (int fruit : std::vector<int>(juicer.recipe())) {
        auto* art = juicer.art()->childAs<rt::Container>("tools")->childAs<rt::Container>(
            "tool" + std::to_string(fruit));
        CureItem* slot = care->getCureItemByName("dirty" + std::to_string(fruit) + "_1");
        ASSERT_TRUE(art && slot);
        dragToolOnto(*art, *slot);
        if (Test::HasFatalFailure()) return;
        game_.step(3);
    }
    ASSERT_TRUE(waitFor([&] { return !trayControl("game1").visible(); })) << "no juicerOver";
}

void ScenePlayer::applyJuice() {
    ToolItem* juice = scene->care()->getToolItemByName("tool3");
    ASSERT_NE(juice, nullptr);
    ASSERT_TRUE(
        waitFor([&] { return juice->status() == ToolItemStatus::NORMAL && juice->ui()->alpha() >= 1; }));
    ASSERT_TRUE(waitFor([&] { return answers(*juice->ui()); }, 3000)) << "the tray never came back";
    // A copy again, for the same reason as the recipe; each spot gets the juice once, whether or
    // not it was cleaned before.
    std::vector<CureItem*> spots = *juice->targetCureItems();
    for (CureItem* spot : spots) {
        // The juice must be fully shown again after the previous spot, or the next drag could
        // begin while it is hidden or fading.
        ASSERT_TRUE(waitFor([&] { return juice->ui()->visible() && juice->ui()->alpha() >= 1; }));
        dragToolOnto(*juice->ui(), *spot);
        if (Test::HasFatalFailure()) return;
    }
}

void ScenePlayer::scan() {
    ASSERT_TRUE(waitFor([&] { return scene->wand() && scene->wand()->x() >= 0 && answers(*scene->wand()); }));
    rt::Clip& wand = *scene->wand();
    auto grab = pointOn(wand);
    const rt::Point target = originOf(motherPart("scannMc"));
    const rt::Point from = centreOf(wand);
    game_.press(*grab);
    game_.step();
    // Four even moves with a frame after each: for a distance of 200 the pointer stands at 50,
    // 100, 150 and 200 from the grip, so the wand passes over the points between.
    for (int i = 1; i <= 4; ++i) {
        const double t = i / 4.0;
        game_.move({grab->x + (target.x - from.x) * t, grab->y + (target.y - from.y) * t});
        game_.step();
    }
    game_.release(game_.stage().pointer());
    ASSERT_TRUE(waitFor([&] { return scene->nextButton() != nullptr; })) << "the scan never ended";
    game_.advance(700);
}

rt::Point ScenePlayer::catchPointOf(const rt::Container& tool) {
    if (const rt::DisplayObject* hit = tool.childByName(ToolItem::HIT_AREA_NAME)) return centreOf(*hit);
    return originOf(tool);
}

void ScenePlayer::treat(CureModule& care, const std::string& toolName, const std::string& spotName) {
    ToolItem* tool = care.getToolItemByName(toolName);
    CureItem* spot = care.getCureItemByName(spotName);
    ASSERT_NE(tool, nullptr) << toolName;
    ASSERT_NE(spot, nullptr) << spotName;
    // Checked at once, without waiting, so a caller has to wait first for a tool that becomes
    // usable later.
    ASSERT_EQ(tool->status(), ToolItemStatus::NORMAL) << toolName << " is not usable";
    // All the tool's spots are watched, since the one caught may not be the one aimed at. With
    // counts 1, 0, 0 before the drag, the sum must rise above 1.
    const auto served = *tool->targetCureItems();
    auto cleanings = [&] {
        int n = 0;
        for (CureItem* s : served) n += s->cleanedTimes();
        return n;
    };
    auto anyCleaning = [&] {
        for (CureItem* s : served)
            if (s->status() == CureItemStatus::CLEANING) return true;
        return false;
    };
    const int before = cleanings();
    rt::Container& art = *tool->ui();
    const auto where = pointOn(art);
    ASSERT_TRUE(where) << "a press on " << toolName << " reaches nothing of it";
    const rt::Point grab = *where;
    game_.press(grab);
    game_.step();
    const rt::Point from = catchPointOf(art);
    const rt::Point to = spot->ui()->stageBounds().center();
    for (int i = 1; i <= 4; ++i) {
        const double t = i / 4.0;
        game_.move({grab.x + (to.x - from.x) * t, grab.y + (to.y - from.y) * t});
        game_.step();
    }
    const bool caught = waitFor([&] { return anyCleaning() || cleanings() > before; }, 2000);
    game_.release(game_.stage().pointer());
    game_.step();
    ASSERT_TRUE(caught) << toolName << " caught nothing on its way to " << spotName;
    // Both parts matter: the higher sum shows that a cleaning was finished, and no spot still
    // CLEANING shows that nothing caught is left half done.
    ASSERT_TRUE(waitFor([&] { return !anyCleaning() && cleanings() > before; }))
        << "what " << toolName << " caught never got clean";
    ASSERT_TRUE(waitFor([&] { return art.visible() && art.alpha() >= 1; }));
    game_.step(2);
}

std::vector<std::string> ScenePlayer::spotsOf(CureModule& care, const std::string& toolName) {
    std::vector<std::string> names;
    if (ToolItem* tool = care.getToolItemByName(toolName); tool && tool->targetCureItems())
        for (CureItem* spot : *tool->targetCureItems()) {
            const std::string& name = spot->ui()->name();
            // Keeps what stands before the first '$', so "a$b" gives "a"; a name without one is
            // kept whole, because substr then runs to the end.
            names.push_back(name.substr(0, name.find('$')));
        }
    return names;
}

void ScenePlayer::treatAll(CureModule& care, const std::string& toolName) {
    ToolItem* tool = care.getToolItemByName(toolName);
    ASSERT_NE(tool, nullptr) << toolName;
    ASSERT_TRUE(tool->targetCureItems() && !tool->targetCureItems()->empty())
        << toolName << " serves no spot";
    for (int round = 0; !tool->allTargetCureItemCleaned(); ++round) {
        // Rounds 0 to 19 may each use the tool once; the limit turns a tool that makes no progress
        // into a failure instead of an endless loop.
        ASSERT_LT(round, 20) << toolName << " never got all its spots clean";
        for (CureItem* spot : *tool->targetCureItems()) {
            if (spot->cleanedTimes() > 0) continue;
            const std::string& name = spot->ui()->name();
            treat(care, toolName, name.substr(0, name.find('$')));
            if (Test::HasFatalFailure()) return;
            // One use per round, then the list is searched from its start again, as the tool may
            // have cleaned a different spot on its way.
            break;
        }
    }
}

std::string ScenePlayer::status(CureModule& care, const std::string& toolName) {
    ToolItem* tool = care.getToolItemByName(toolName);
    return tool ? tool->status() : "missing";
}

void ScenePlayer::useSceneOne(pramvale::Level& level) {
    // Takes a share in the scene's ownership, so the scene lives at least as long as this member
    // holds it. The level must already have its first part; playSceneOne asserts that beforehand.
    scene = std::static_pointer_cast<pramvale::PartOne>(level.partOne()->shared_from_this());
    // The greeting waits for the scene's first report, the tray's arrival.
    events.clear();
    scene->on(pramvale::scene_event::TIMER_PANEL_START, [this](rt::Event& e) { events.push_back(e.type()); });
}

std::vector<std::string> ScenePlayer::badgedClothes() {
    std::vector<std::string> items;
    for (auto& property : PropertyManager::registered())
        if (auto badge = std::dynamic_pointer_cast<GetFreeProperty>(property))
            if (auto item = badge->ui(); item && item->name().size() <= 4 && item->name().rfind("mc", 0) == 0)
                items.push_back(item->name());
    // Sorted as text, whatever the order of registration, so "mc10" comes before "mc2".
    std::sort(items.begin(), items.end());
    return items;
}

void ScenePlayer::playSceneOne(pramvale::Level& level) {
    ASSERT_NE(level.partOne(), nullptr);
    useSceneOne(level);
    greet();
    if (Test::HasFatalFailure()) return;
    // An outfit with a badge: its tap asks for the advertisement, and the outfit is chosen.
    const pramvale::LevelNames names(pramvale::LevelNames::fromModuleId(level.levelID())->number());
    // The steps of chooseOutfit are spelled out here so that the advertisement count can be read
    // right before the tap and compared right after it.
    click(trayControl("tool1"));
    const std::string item = names.clothesItemWithBadge4();
    ASSERT_TRUE(
        waitFor([&] { return scene->clothesPanel() && answers(*scene->clothesPanel()->childByName(item)); }));
    game_.advance(700);
    const std::size_t adsBefore = host_.count(HostCommand::SHOW_EMBED_UI_AD);
    click(*scene->clothesPanel()->childByName(item));
    EXPECT_EQ(host_.count(HostCommand::SHOW_EMBED_UI_AD), adsBefore + 1);
    ASSERT_TRUE(waitFor([&] { return !clothesOpen() && scene->clothesPanel()->stage() == nullptr; }));

    openFoodBar();
    feedThree();
    makeJuice();
    applyJuice();
    scan();
    if (Test::HasFatalFailure()) return;
    ASSERT_NE(scene->nextButton(), nullptr);
    click(*scene->nextButton());
}

void ScenePlayer::playSceneTwo(pramvale::Level& level) {
    pramvale::PartTwo* two = level.partTwo();
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(waitFor([&] { return two->tray()->y() == 512; }, 2000));
    CureModule& care = two->cure();
    for (const char* tool : {"tool4", "tool5", "tool6"}) {
        treatAll(care, tool);
        if (Test::HasFatalFailure()) return;
        // Until the tray takes the pointer again, a press on the next tool would not reach it.
        ASSERT_TRUE(waitFor([&] { return two->tray()->childrenTakePointer(); }, 2000));
    }
    // The badge takes the first press, so it is spent here and treatAll can then pick the tool up.
    pressBadge(*care.getToolItemByName("tool7")->ui());
    treatAll(care, "tool7");
    if (Test::HasFatalFailure()) return;
    ASSERT_NE(two->openBonePanel(), nullptr);
    ASSERT_TRUE(waitFor([&] { return two->openBonePanel()->arrived(); }, 1500));
    // The bone panel has a cure module of its own, so these names are looked up there and not
    // among the scene's tools.
    treatAll(two->openBonePanel()->cure(), "tool1");
    treatAll(two->openBonePanel()->cure(), "tool2");
    if (Test::HasFatalFailure()) return;
    ASSERT_NE(two->nextButton(), nullptr);
    click(*two->nextButton());
}

void ScenePlayer::playSceneThreeToIcon(pramvale::Level& level) {
    pramvale::PartThree* three = level.partThree();
    ASSERT_NE(three, nullptr);
    CureModule& care = three->cure();
    rt::DisplayObject& tool8 = *three->leftTray()->childByName("tool8");
    ASSERT_TRUE(waitFor([&] { return answers(tool8); }, 2000));
    click(tool8);
    ASSERT_TRUE(waitFor([&] { return three->bottomTray()->childrenTakePointer(); }, 3000));
    treatAll(care, "tool11");
    treatAll(care, "tool12");
    pressBadge(*care.getToolItemByName("tool13")->ui());
    treatAll(care, "tool13");
    if (Test::HasFatalFailure()) return;
    ToolItem* tool9 = care.getToolItemByName("tool9");
    // treat does not wait for a tool to become usable, so this wait has to come before tool9 is
    // used.
    ASSERT_TRUE(
        waitFor([&] { return tool9->status() == ToolItemStatus::NORMAL && answers(*tool9->ui()); }, 3000));
    pressBadge(*tool9->ui());
    treatAll(care, "tool9");
    if (Test::HasFatalFailure()) return;
    ASSERT_TRUE(three->gameIcon()->visible());
}

void ScenePlayer::pressIcon(pramvale::Level& level) {
    rt::Clip& icon = *level.partThree()->gameIcon();
    const auto p = pointOn(icon);
    ASSERT_TRUE(p) << "the mini-game icon cannot be pressed";
    // Press and release come with no frame between them, unlike in click; what the icon brings up
    // is left for the caller to wait for.
    game_.press(*p);
    game_.release(*p);
    game_.step();
}

void ScenePlayer::finishSceneThree(pramvale::Level& level) {
    // Needs tool10 to be usable already, since nothing here waits for it.
    treatAll(level.partThree()->cure(), "tool10");
}

}  // namespace scene_play
