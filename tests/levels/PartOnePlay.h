#pragma once
// A child playing scene one, through the stage only (press, move, release; never a handler).
// Every position is found in the art as it is drawn, so the same play runs on the stand-in art
// and on each level's own pack.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "design/FoodBarPanel.h"
#include "design/JuicerPanel.h"
#include "design/PartOne.h"
#include "game/GameEvent.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemStatus.h"
#include "rt/stage.h"

class PartOnePlayTest : public LevelTest {
  protected:
    explicit PartOnePlayTest(bool debug = true) : LevelTest(debug) {}

    // The scene, made as the level's document makes it, with its events written down.
    void openScene() {
        scene = make<pramvale::PartOne>();
        for (const std::string& type : {std::string(pramvale::scene_event::TIMER_PANEL_START),
                                        context().names().partOneOver(), std::string(GameEvent::LEVEL_QUIT)})
            scene->on(type, [this](rt::Event& e) { events.push_back(e.type()); });
        game.stage().addChild(scene);
    }

    // Frames pass until the condition holds, at most maxMs of game time; false if it never did.
    bool waitFor(const std::function<bool()>& condition, std::int64_t maxMs = 10000) {
        for (std::int64_t waited = 0; !condition(); waited += 33) {
            if (waited > maxMs) return false;
            frames(1);
        }
        return true;
    }

    // Whether a press at p reaches o (o itself or something inside it).
    bool reaches(rt::Point p, const rt::DisplayObject& o) {
        rt::DisplayObject* hit = game.stage().objectUnder(p);
        if (hit == &o) return true;
        auto* container = o.as<rt::Container>();
        return container != nullptr && container->contains(hit);
    }
    // A point of the design area where a press reaches o: the centre of its box if that will
    // do, else the first of a grid over the box.
    std::optional<rt::Point> pointOn(const rt::DisplayObject& o) {
        const rt::Rect box = o.stageBounds();
        auto inside = [](rt::Point p) { return p.x >= 0 && p.x <= 375 && p.y >= 0 && p.y <= 512; };
        if (inside(box.center()) && reaches(box.center(), o)) return box.center();
        constexpr int N = 9;
        for (int i = 1; i < N; ++i)
            for (int j = 1; j < N; ++j) {
                const rt::Point p{box.x + box.width * i / N, box.y + box.height * j / N};
                if (inside(p) && reaches(p, o)) return p;
            }
        return std::nullopt;
    }
    bool answers(const rt::DisplayObject& o) { return pointOn(o).has_value(); }

    // Presses and lets go on the object, a frame after each.
    void click(const rt::DisplayObject& o) {
        auto p = pointOn(o);
        ASSERT_TRUE(p) << "a press on \"" << o.name() << "\" reaches nothing of it";
        press(*p);
        frames(1);
        release(*p);
        frames(1);
    }

    rt::Container& tray() { return *scene->tray(); }
    rt::Clip& trayControl(const char* name) { return *tray().childAs<rt::Clip>(name); }
    rt::DisplayObject& motherPart(const char* name) { return *scene->mother()->childByName(name); }
    rt::DisplayObject& okButton() {
        return *scene->doctor()->childAs<rt::Container>("dialogBox")->childByName("okBtn");
    }
    bool clothesOpen() {
        return PropertyManager::getProperty(pramvale::PartOne::CLOTHES_POPUP_ID) != nullptr;
    }
    bool juicerOpen() { return PropertyManager::getProperty(pramvale::JuicerPanel::POPUP_ID) != nullptr; }

    // The doctor's greeting: wait for the speech box, OK, wait for the tray.
    void greet() {
        ASSERT_TRUE(
            waitFor([&] { return scene->doctor() != nullptr && okButton().stage() && answers(okButton()); }));
        click(okButton());
        ASSERT_TRUE(waitFor([&] { return !events.empty(); })) << "the tray never came in";
    }
    void chooseOutfit(const std::string& item) {
        click(trayControl("tool1"));
        ASSERT_TRUE(waitFor(
            [&] { return scene->clothesPanel() && answers(*scene->clothesPanel()->childByName(item)); }));
        wait(700);  // grown in
        click(*scene->clothesPanel()->childByName(item));
        ASSERT_TRUE(waitFor([&] { return !clothesOpen() && scene->clothesPanel()->stage() == nullptr; }));
    }

    void openFoodBar() {
        click(trayControl("tool2"));
        ASSERT_TRUE(waitFor([&] { return scene->foodBar() && scene->foodBar()->bar()->y() <= 512.001; }));
        frames(2);
    }
    // The food bar's three wanted foods, paging to each, a badge's first press when shown.
    void feedThree() {
        for (int eaten = 0; eaten < 3; ++eaten) {
            pramvale::FoodBarPanel& bar = *scene->foodBar();
            const int wanted = bar.wantedFood();
            rt::DisplayObject& food = *bar.row()->childByName("tool" + std::to_string(wanted));
            for (int tries = 0; tries < 4 && !answers(food); ++tries) {
                const int page = static_cast<int>(food.x() / (bar.row()->width() / 3));
                click(*bar.bar()->childByName(page > bar.page() ? "leftBtn" : "rightBtn"));
                wait(600);
            }
            ASSERT_TRUE(answers(food)) << "food " << wanted << " cannot be reached";
            const std::string badgeName = "getfree_mc" + std::to_string(wanted);
            if (auto* badge = bar.row()->childByName(badgeName); badge && badge->visible()) click(food);
            feed(food, pramvale::FoodBarPanel::shared(*space).eatFoodPoint);
            ASSERT_TRUE(waitFor([&] { return bar.eatenCount() == eaten + 1; }, 3000)) << "food " << wanted;
            wait(100);
        }
        ASSERT_TRUE(waitFor([&] { return scene->foodBar()->parent() == nullptr; })) << "the bar never left";
    }
    void feed(rt::DisplayObject& food, rt::Point mouth) {
        auto p = pointOn(food);
        ASSERT_TRUE(p);
        press(*p);
        frames(1);
        move(mouth);
        frames(1);
        release(mouth);
        frames(1);
    }

    // Drags a care tool so that its catching point comes over the spot, holds until the spot is
    // caught, lets go, and waits until the spot is clean.
    void dragToolOnto(rt::Container& tool, CureItem& spot) {
        auto grab = pointOn(tool);
        ASSERT_TRUE(grab) << "\"" << tool.name() << "\" cannot be taken";
        const int cleanedBefore = spot.cleanedTimes();
        press(*grab);
        frames(1);
        const rt::DisplayObject* hit = tool.childByName(ToolItem::HIT_AREA_NAME);
        const rt::Point from = hit != nullptr ? level_test::centreOf(*hit) : level_test::originOf(tool);
        const rt::Point to = level_test::centreOf(*spot.ui());
        // Straight there in one move: on the way the tool would catch whatever spot it crossed.
        move({grab->x + (to.x - from.x), grab->y + (to.y - from.y)});
        frames(1);
        const bool caught = waitFor(
            [&] { return spot.status() != CureItemStatus::NORMAL || spot.cleanedTimes() > cleanedBefore; },
            2000);
        release(game.stage().pointer());
        frames(1);
        ASSERT_TRUE(caught) << "\"" << tool.name() << "\" did not catch \"" << spot.ui()->name() << "\"";
        ASSERT_TRUE(waitFor([&] { return spot.cleanedTimes() > cleanedBefore; })) << "never clean";
    }

    // The juicer: each fruit of its recipe into its slot, then the juicer's run.
    void makeJuice() {
        ASSERT_TRUE(waitFor([&] { return trayControl("game1").visible() && answers(trayControl("game1")); }));
        click(trayControl("game1"));
        ASSERT_TRUE(scene->juicerPanel());
        wait(1100);
        pramvale::JuicerPanel& juicer = *scene->juicerPanel();
        CureModule* care = juicer.care();
        ASSERT_NE(care, nullptr);
        for (int fruit : std::vector<int>(juicer.recipe())) {
            auto* art = juicer.art()->childAs<rt::Container>("tools")->childAs<rt::Container>(
                "tool" + std::to_string(fruit));
            CureItem* slot = care->getCureItemByName("dirty" + std::to_string(fruit) + "_1");
            ASSERT_TRUE(art && slot);
            dragToolOnto(*art, *slot);
            if (HasFatalFailure()) return;
            frames(3);
        }
        ASSERT_TRUE(waitFor([&] { return !trayControl("game1").visible(); })) << "no juicerOver";
    }
    // The juice on every spot it serves.
    void applyJuice() {
        ToolItem* juice = scene->care()->getToolItemByName("tool3");
        ASSERT_NE(juice, nullptr);
        ASSERT_TRUE(
            waitFor([&] { return juice->status() == ToolItemStatus::NORMAL && juice->ui()->alpha() >= 1; }));
        ASSERT_TRUE(waitFor([&] { return answers(*juice->ui()); }, 3000)) << "the tray never came back";
        std::vector<CureItem*> spots = *juice->targetCureItems();
        for (CureItem* spot : spots) {
            ASSERT_TRUE(waitFor([&] { return juice->ui()->visible() && juice->ui()->alpha() >= 1; }));
            dragToolOnto(*juice->ui(), *spot);
            if (HasFatalFailure()) return;
        }
    }

    // The wand over the scan point, and the scan to its end.
    void scan() {
        ASSERT_TRUE(
            waitFor([&] { return scene->wand() && scene->wand()->x() >= 0 && answers(*scene->wand()); }));
        rt::Clip& wand = *scene->wand();
        auto grab = pointOn(wand);
        const rt::Point target = level_test::originOf(motherPart("scannMc"));
        const rt::Point from = level_test::centreOf(wand);
        press(*grab);
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            const double t = i / 4.0;
            move({grab->x + (target.x - from.x) * t, grab->y + (target.y - from.y) * t});
            frames(1);
        }
        release(game.stage().pointer());
        ASSERT_TRUE(waitFor([&] { return scene->nextButton() != nullptr; })) << "the scan never ended";
        wait(700);
    }

    std::shared_ptr<pramvale::PartOne> scene;
    std::vector<std::string> events;
};
