/*
 * Plays the scenes of a level by clicks and drags through one Finger, reading the game's own
 * objects after each action to learn when it has taken effect. Drags are worked out as offsets:
 * the pressed point moves by the distance between the tool's catching point and the spot, so the
 * spot is met wherever the tool was gripped. Each step starts from the state the previous one
 * left, so the scenes and the private steps of scene one have to run in story order. A required
 * object that is absent ends the play with RoadStopped.
 */
#include "LevelPlay.h"

#include <vector>

#include "design/BonePanel.h"
#include "design/FoodBarPanel.h"
#include "design/JuicerPanel.h"
#include "design/LevelNames.h"
#include "design/PartThree.h"
#include "design/PartTwo.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/CureModule.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemStatus.h"
#include "property/PropertyManager.h"
#include "rt/clip.h"
#include "rt/stage.h"

namespace road {

namespace {

rt::Point centreOf(const rt::DisplayObject& o) {
    return o.stageBounds().center();
}

// Where a tool catches spots: the centre of its "hit_mc" if it has one, else its origin.
rt::Point catchPointOf(const rt::Container& tool) {
    if (const rt::DisplayObject* hit = tool.childByName(ToolItem::HIT_AREA_NAME)) return centreOf(*hit);
    return tool.localToStage({0, 0});
}

// need() hands back a reference, so the cast is made on its address: a pointer cast gives null for
// a wrong kind, which becomes a RoadStopped naming the object instead of a std::bad_cast.
template <class T>
T& needAs(const rt::DisplayObject* root, const std::string& name) {
    auto* found = dynamic_cast<T*>(&need(root, name));
    if (!found) throw RoadStopped("\"" + name + "\" is not of the kind expected");
    return *found;
}

// Picks the tool up and brings it over the spot until it catches one (on the way it may catch
// another first, as a child's finger would), lets go, then waits until what it caught is clean
// and the tool is back and fully shown.
void treat(Finger& finger, CureModule& care, const std::string& toolName, const std::string& spotName) {
    ToolItem* tool = care.getToolItemByName(toolName);
    CureItem* spot = care.getCureItemByName(spotName);
    if (!tool || !spot) throw RoadStopped("no tool " + toolName + " or spot " + spotName);
    finger.waitFor([&] { return tool->status() == ToolItemStatus::NORMAL; }, toolName + " usable");
    // The list is dereferenced without a check because treatAll, the caller, has already refused a
    // tool whose list is null or empty.
    const std::vector<CureItem*> served = *tool->targetCureItems();
    // Adds up the cleanings of every spot the tool serves, because the drag may catch a different
    // spot from the one named. With counts 1, 0, 0 the sum starts at 1, and cleaning either of the
    // others makes it 2.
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
    std::optional<rt::Point> where;
    // The test stores the point it finds, so the point that ended the wait is the very one pressed
    // below.
    finger.waitFor([&] { return (where = finger.pointOn(art)).has_value(); }, "a press reaching " + toolName);
    const rt::Point grab = *where;
    finger.press(grab);
    finger.frames(1);
    // Measured after the press and one frame, so any shift of the tool caused by being picked up
    // is already part of the offset.
    const rt::Point from = catchPointOf(art);
    const rt::Point to = spot->ui()->stageBounds().center();
    // Four equal steps with a frame after each, so the tool passes through places in between. With
    // grab.x 110, from.x 100 and to.x 300 the finger goes to 160, 210, 260 and 310, ending as far
    // right of the spot as the grip was of the catching point.
    for (int i = 1; i <= 4; ++i) {
        const double t = i / 4.0;
        finger.move({grab.x + (to.x - from.x) * t, grab.y + (to.y - from.y) * t});
        finger.frames(1);
    }
    // The count is tested as well as the status, since a short cleaning could be over before the
    // status is looked at. The finger stays down until one of them shows a catch.
    finger.waitFor([&] { return anyCleaning() || cleanings() > before; },
                   toolName + " catching something on its way to " + spotName, 2000);
    finger.release(finger.pointer());
    finger.frames(1);
    // Both halves are needed: the count alone could rise while another caught spot is still being
    // cleaned, and the status alone is also quiet when nothing was caught.
    finger.waitFor([&] { return !anyCleaning() && cleanings() > before; },
                   "what " + toolName + " caught clean", 10000);
    finger.waitFor([&] { return art.visible() && art.alpha() >= 1; }, toolName + " back");
    finger.frames(2);
}

// Uses the tool on its spots, the first one not yet clean each time, until all are clean.
void treatAll(Finger& finger, CureModule& care, const std::string& toolName) {
    ToolItem* tool = care.getToolItemByName(toolName);
    if (!tool || !tool->targetCureItems() || tool->targetCureItems()->empty())
        throw RoadStopped(toolName + " serves no spot");
    // Each round makes at most one drag and then asks the tool again. The limit of 20 rounds turns
    // a spot that never gets clean into an error instead of an endless loop.
    for (int round = 0; !tool->allTargetCureItemCleaned(); ++round) {
        if (round >= 20) throw RoadStopped(toolName + " never got all its spots clean");
        for (CureItem* spot : *tool->targetCureItems()) {
            // The search starts from the front every round, so spots that an earlier drag caught
            // by accident are passed over.
            if (spot->cleanedTimes() > 0) continue;
            const std::string& name = spot->ui()->name();
            // Only the part of the name before a '$' is used for the lookup: "dirty1_1$2" becomes
            // "dirty1_1". Without a '$', find gives npos and substr keeps the whole name.
            treat(finger, care, toolName, name.substr(0, name.find('$')));
            break;
        }
    }
}

// Scene one's tools and fruits: straight over the spot in one move (on the way they would catch
// whatever spot they crossed), held until caught, let go, and waited for until clean.
void dragToolOnto(Finger& finger, rt::Container& tool, CureItem& spot) {
    std::optional<rt::Point> grab;
    finger.waitFor([&] { return (grab = finger.pointOn(tool)).has_value(); },
                   "a press reaching " + tool.name());
    // Taken before the press, so that only a cleaning caused by this drag ends the waits below.
    const int cleanedBefore = spot.cleanedTimes();
    finger.press(*grab);
    finger.frames(1);
    const rt::DisplayObject* hit = tool.childByName(ToolItem::HIT_AREA_NAME);
    const rt::Point from = hit != nullptr ? centreOf(*hit) : tool.localToStage({0, 0});
    const rt::Point to = centreOf(*spot.ui());
    // One jump with no frame in between, so no tick sees the tool over a spot on the way. The
    // offset is counted from the catching point, as in treat.
    finger.move({grab->x + (to.x - from.x), grab->y + (to.y - from.y)});
    finger.frames(1);
    // Leaving NORMAL shows the catch while cleaning runs; the count covers a cleaning that has
    // already finished and set the status back.
    finger.waitFor(
        [&] { return spot.status() != CureItemStatus::NORMAL || spot.cleanedTimes() > cleanedBefore; },
        tool.name() + " catching " + spot.ui()->name(), 2000);
    finger.release(finger.pointer());
    finger.frames(1);
    finger.waitFor([&] { return spot.cleanedTimes() > cleanedBefore; }, spot.ui()->name() + " clean", 10000);
}

}  // namespace

// Looks the scene up in the level on every call instead of keeping a pointer, and stops the play
// if the level has none.
pramvale::PartOne& LevelPlay::sceneOne() {
    if (!level_.partOne()) throw RoadStopped("the level has no scene one");
    return *level_.partOne();
}

void LevelPlay::greet() {
    pramvale::PartOne& scene = sceneOne();
    // Searched for anew at each poll, because the doctor, his dialog box and the button may each
    // still be absent; null means not there yet.
    auto okButton = [&]() -> rt::DisplayObject* {
        auto* box = scene.doctor() ? scene.doctor()->childAs<rt::Container>("dialogBox") : nullptr;
        return box ? box->childByName("okBtn") : nullptr;
    };
    finger_.waitFor([&] { return okButton() && finger_.answers(*okButton()); }, "the doctor's OK button",
                    10000);
    finger_.click(*okButton());
    // chooseOutfit clicks this same tool at once, so the greeting is over only when the tool
    // answers a press.
    finger_.waitFor([&] { return finger_.answers(need(scene.tray(), "tool1")); }, "the tray's arrival");
}

void LevelPlay::chooseOutfit() {
    pramvale::PartOne& scene = sceneOne();
    finger_.click(need(scene.tray(), "tool1"));
    finger_.waitFor([&] { return scene.clothesPanel() != nullptr; }, "the clothes pop-up");
    // An outfit without a watch-an-ad badge.
    const auto names = pramvale::LevelNames::fromModuleId(level_.levelID());
    std::string item;
    // Takes the first of mc1 to mc9 that exists and is not one of the two badged names. If mc1 and
    // mc2 carry the badges, the choice is mc3; the loop ends as soon as item is filled.
    for (int n = 1; n <= 9 && item.empty(); ++n) {
        const std::string name = "mc" + std::to_string(n);
        if (names && (name == names->clothesItemWithBadge4() || name == names->clothesItemWithBadge5()))
            continue;
        if (scene.clothesPanel()->childByName(name)) item = name;
    }
    if (item.empty()) throw RoadStopped("the clothes pop-up offers no outfit");
    finger_.wait(700);  // grown in
    finger_.click(*scene.clothesPanel()->childByName(item));
    // Waits both for the pop-up's registration to go and for the panel to be off the stage, so
    // that the panel cannot cover the tray when the next step clicks there.
    finger_.waitFor(
        [&] {
            return PropertyManager::getProperty(pramvale::PartOne::CLOTHES_POPUP_ID) == nullptr &&
                   (scene.clothesPanel() == nullptr || scene.clothesPanel()->stage() == nullptr);
        },
        "the clothes pop-up closing");
}

void LevelPlay::openFoodBar() {
    pramvale::PartOne& scene = sceneOne();
    finger_.click(need(scene.tray(), "tool2"));
    // The small margin lets a y such as 512.0004, left by floating-point movement, count as
    // arrived.
    finger_.waitFor([&] { return scene.foodBar() && scene.foodBar()->bar()->y() <= 512.001; },
                    "the food bar");
    finger_.frames(2);
}

void LevelPlay::feedThree() {
    pramvale::PartOne& scene = sceneOne();
    const rt::Point mouth = pramvale::FoodBarPanel::shared(level_.moduleSpace()).eatFoodPoint;
    // The loop index must match the bar's own count of eaten foods, as the wait at the end of each
    // round compares the two; so this has to start on a bar where nothing has been eaten.
    for (int eaten = 0; eaten < pramvale::FoodBarPanel::WANTED_TO_EAT; ++eaten) {
        pramvale::FoodBarPanel& bar = *scene.foodBar();
        const int wanted = bar.wantedFood();
        rt::DisplayObject& food = need(bar.row(), "tool" + std::to_string(wanted));
        finger_.waitFor([&] { return bar.foodInHand() == nullptr; }, "the food bar at rest");
        // Turns pages until the wanted food answers, four times at most; the check after the loop
        // reports a food that stayed out of reach.
        for (int tries = 0; tries < 4 && !finger_.answers(food); ++tries) {
            // The row is treated as three pages of equal width. In a row 900 wide, a food at x 650
            // is on page 2 (650 / 300, cut to a whole number); from page 1 that means leftBtn, the
            // button for higher pages.
            const int page = static_cast<int>(food.x() / (bar.row()->width() / 3));
            finger_.click(need(bar.bar(), page > bar.page() ? "leftBtn" : "rightBtn"));
            finger_.wait(600);
        }
        if (!finger_.answers(food))
            throw RoadStopped("food " + std::to_string(wanted) + " cannot be reached");
        const std::string badgeName = "getfree_mc" + std::to_string(wanted);
        // A food whose badge shows gets a click of its own first, and only then the drag to the
        // mouth.
        if (auto* badge = bar.row()->childByName(badgeName); badge && badge->visible()) finger_.click(food);
        std::optional<rt::Point> p;
        finger_.waitFor([&] { return (p = finger_.pointOn(food)).has_value(); }, "a press reaching the food");
        finger_.press(*p);
        finger_.frames(1);
        finger_.move(mouth);
        // A frame passes with the food at the mouth before the finger lets go, so that the move
        // and the release do not fall into the same tick.
        finger_.frames(1);
        finger_.release(mouth);
        finger_.frames(1);
        finger_.waitFor([&] { return bar.eatenCount() == eaten + 1; },
                        "food " + std::to_string(wanted) + " eaten", 3000);
        finger_.wait(100);
    }
    // Having no parent means the bar has been taken out of the scene, leaving the tray free for
    // the juicer icon.
    finger_.waitFor([&] { return scene.foodBar()->parent() == nullptr; }, "the food bar leaving");
}

void LevelPlay::makeJuice(const Moment& juicerOpen, const Stretch& juicerRuns) {
    pramvale::PartOne& scene = sceneOne();
    rt::DisplayObject& icon = need(scene.tray(), "game1");
    finger_.waitFor([&] { return icon.visible() && finger_.answers(icon); }, "the juicer icon");
    finger_.click(icon);
    finger_.waitFor([&] { return scene.juicerPanel() != nullptr; }, "the juicer");
    // Gives the panel time to open before the hook runs, so that the hook measures the juicer at
    // rest.
    finger_.wait(1100);
    if (juicerOpen) juicerOpen(scene);
    pramvale::JuicerPanel& juicer = *scene.juicerPanel();
    CureModule* care = juicer.care();
    if (!care) throw RoadStopped("the juicer has no fruits to take");
    const std::vector<int> recipe = juicer.recipe();
    for (std::size_t i = 0; i < recipe.size(); ++i) {
        const int fruit = recipe[i];
        auto& art = needAs<rt::Container>(juicer.art(), "tool" + std::to_string(fruit));
        // Fruit and slot share a number: fruit 3 is "tool3" in the art and goes to slot
        // "dirty3_1".
        CureItem* slot = care->getCureItemByName("dirty" + std::to_string(fruit) + "_1");
        if (!slot) throw RoadStopped("the juicer has no slot for fruit " + std::to_string(fruit));
        if (slot->cleanedTimes() > 0) continue;
        // Fruits before the last are dragged directly, and so is the last when no hook was given.
        // With a recipe of three and a hook, indexes 0 and 1 pass here and index 2 is played
        // inside juicerRuns.
        if (i + 1 < recipe.size() || !juicerRuns) {
            dragToolOnto(finger_, art, *slot);
            finger_.frames(3);
            continue;
        }
        // The stretch captures this round's locals by reference, so the hook has to run it before
        // returning and must not store it for later.
        juicerRuns(scene, [&] {
            dragToolOnto(finger_, art, *slot);
            rt::Clip* clip = juicer.juicerClip();
            if (!clip) throw RoadStopped("the juicer has no clip");
            finger_.waitFor([&] { return clip->currentFrame() >= clip->totalFrames(); },
                            "the juicer's last frame", 8000);
        });
    }
    // The icon disappearing from the tray is the sign that the juice is made, with or without a
    // hook.
    finger_.waitFor([&] { return !icon.visible(); }, "the juice made", 8000);
}

void LevelPlay::applyJuice() {
    pramvale::PartOne& scene = sceneOne();
    ToolItem* juice = scene.care()->getToolItemByName("tool3");
    if (!juice) throw RoadStopped("scene one has no juice");
    finger_.waitFor([&] { return juice->status() == ToolItemStatus::NORMAL && juice->ui()->alpha() >= 1; },
                    "the juice ready", 8000);
    const std::vector<CureItem*> spots = *juice->targetCureItems();
    for (CureItem* spot : spots) {
        // The juice is one tool used on several spots, so each drag waits until it is shown again
        // at full strength after the previous one.
        finger_.waitFor([&] { return juice->ui()->visible() && juice->ui()->alpha() >= 1; },
                        "the juice back");
        dragToolOnto(finger_, *juice->ui(), *spot);
    }
}

void LevelPlay::scan() {
    pramvale::PartOne& scene = sceneOne();
    // The wand counts as ready only when its x has reached 0 and it answers a press.
    finger_.waitFor([&] { return scene.wand() && scene.wand()->x() >= 0 && finger_.answers(*scene.wand()); },
                    "the wand");
    rt::Clip& wand = *scene.wand();
    const rt::Point grab = *finger_.pointOn(wand);
    const rt::Point target = need(scene.mother(), "scannMc").localToStage({0, 0});
    // The wand is aimed by its centre, whereas the target is the origin of "scannMc", not the
    // middle of its art.
    const rt::Point from = centreOf(wand);
    finger_.press(grab);
    finger_.frames(1);
    for (int i = 1; i <= 4; ++i) {
        const double t = i / 4.0;
        finger_.move({grab.x + (target.x - from.x) * t, grab.y + (target.y - from.y) * t});
        finger_.frames(1);
    }
    finger_.release(finger_.pointer());
    // The Next button does not exist until the scan is over, so its appearance serves as the end
    // signal, and playSceneOne can click it afterwards.
    finger_.waitFor([&] { return scene.nextButton() != nullptr; }, "the scan's end", 10000);
    finger_.wait(700);
}

void LevelPlay::playSceneOne(const Moment& foodBarOpen, const Moment& juicerOpen, const Stretch& juicerRuns) {
    greet();
    chooseOutfit();
    openFoodBar();
    // Called between opening and feeding, so the hook sees the full bar before any food is taken.
    if (foodBarOpen) foodBarOpen(sceneOne());
    feedThree();
    makeJuice(juicerOpen, juicerRuns);
    applyJuice();
    scan();
    finger_.click(*sceneOne().nextButton());
}

void LevelPlay::playSceneTwo() {
    // The scene has to be on the stage as well as created, since presses go through the stage.
    finger_.waitFor([&] { return level_.partTwo() && level_.partTwo()->stage(); }, "scene two", 3000);
    pramvale::PartTwo& two = *level_.partTwo();
    // Compared exactly, without the margin used for the food bar, so a new resting height for the
    // tray needs the same change here.
    finger_.waitFor([&] { return two.tray()->y() == 512; }, "scene two's tray", 3000);
    CureModule& care = two.cure();
    for (const char* tool : {"tool4", "tool5", "tool6"}) {
        treatAll(finger_, care, tool);
        // The tray can refuse presses for a while after a tool is finished; the next tool is not
        // tried until its children take them again.
        finger_.waitFor([&] { return two.tray()->childrenTakePointer(); }, "scene two's tray open again",
                        3000);
    }
    // A first press on a badged tool only asks for the advertisement.
    finger_.click(*care.getToolItemByName("tool7")->ui());
    treatAll(finger_, care, "tool7");
    // Finishing tool7 brings up the bone panel, which must have arrived before its tools can be
    // dragged.
    finger_.waitFor([&] { return two.openBonePanel() && two.openBonePanel()->arrived(); }, "the bone panel",
                    3000);
    // These tools belong to the panel's own cure module, so the names are looked up there and not
    // among the scene's tools.
    treatAll(finger_, two.openBonePanel()->cure(), "tool1");
    treatAll(finger_, two.openBonePanel()->cure(), "tool2");
    finger_.waitFor([&] { return two.nextButton() != nullptr; }, "scene two's Next");
    finger_.click(*two.nextButton());
}

void LevelPlay::playSceneThreeToIcon() {
    finger_.waitFor([&] { return level_.partThree() && level_.partThree()->stage(); }, "scene three", 3000);
    pramvale::PartThree& three = *level_.partThree();
    CureModule& care = three.cure();
    // A click on tool8, not a drag, brings on the bottom tray that holds the next tools.
    finger_.click(need(three.leftTray(), "tool8"));
    finger_.waitFor([&] { return three.bottomTray()->childrenTakePointer(); }, "the bottom tray", 4000);
    treatAll(finger_, care, "tool11");
    treatAll(finger_, care, "tool12");
    // Like tool7 in scene two, tool13 gets one click before its drags.
    finger_.click(*care.getToolItemByName("tool13")->ui());
    treatAll(finger_, care, "tool13");
    ToolItem* tool9 = care.getToolItemByName("tool9");
    finger_.waitFor(
        [&] { return tool9->status() == ToolItemStatus::NORMAL && finger_.answers(*tool9->ui()); },
        "tool9 usable");
    finger_.click(*tool9->ui());
    treatAll(finger_, care, "tool9");
    // Stops with the icon showing but not pressed; pressIcon is separate, so a caller can act in
    // between.
    finger_.waitFor([&] { return three.gameIcon()->visible(); }, "the mini-game icon");
}

void LevelPlay::pressIcon() {
    finger_.tap(*level_.partThree()->gameIcon());
    finger_.frames(1);
}

// Works on the same scene three object as before the mini game, so the level must still hold it.
void LevelPlay::finishSceneThree() {
    treatAll(finger_, level_.partThree()->cure(), "tool10");
}

void LevelPlay::leaveFromSceneOne() {
    pramvale::PartOne& scene = sceneOne();
    // Waits for the button itself to exist, so this can be called without playing any of scene one
    // first.
    finger_.waitFor([&] { return scene.homeButton() != nullptr; }, "scene one's home button");
    finger_.click(*scene.homeButton(), 6000);
}

}  // namespace road
