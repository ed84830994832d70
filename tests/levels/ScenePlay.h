#pragma once
// A child's finger for the care scenes of scenes two and three and their panels, beside scene
// one's: presses, drags and waits through the stage only, never by calling a handler. Positions
// come from the art as it is drawn, so the same play works on every level's pack.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "PartOnePlay.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/CureModule.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemStatus.h"
#include "rt/clip.h"
#include "rt/stage.h"

class ScenePlayTest : public PartOnePlayTest {
  protected:
    explicit ScenePlayTest(bool debug = true) : PartOnePlayTest(debug) {}

    // Where a tool catches spots: the centre of its "hit_mc" if it has one, else its origin.
    static rt::Point catchPointOf(const rt::Container& tool) {
        if (const rt::DisplayObject* hit = tool.childByName(ToolItem::HIT_AREA_NAME))
            return level_test::centreOf(*hit);
        return level_test::originOf(tool);
    }

    // Picks the tool up and brings it over the spot until it catches a spot (on the way it may
    // catch another one first, as a child's finger would), lets go, then waits until what it
    // caught is clean and the tool is back and fully shown (a hiding tool fades in).
    void treat(CureModule& care, const std::string& toolName, const std::string& spotName) {
        ToolItem* tool = care.getToolItemByName(toolName);
        CureItem* spot = care.getCureItemByName(spotName);
        ASSERT_NE(tool, nullptr) << toolName;
        ASSERT_NE(spot, nullptr) << spotName;
        ASSERT_EQ(tool->status(), ToolItemStatus::NORMAL) << toolName << " is not usable";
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
        press(grab);
        frames(1);
        const rt::Point from = catchPointOf(art);
        const rt::Point to = spot->ui()->stageBounds().center();
        for (int i = 1; i <= 4; ++i) {
            const double t = i / 4.0;
            move({grab.x + (to.x - from.x) * t, grab.y + (to.y - from.y) * t});
            frames(1);
        }
        const bool caught = waitFor([&] { return anyCleaning() || cleanings() > before; }, 2000);
        release(game.stage().pointer());
        frames(1);
        ASSERT_TRUE(caught) << toolName << " caught nothing on its way to " << spotName;
        ASSERT_TRUE(waitFor([&] { return !anyCleaning() && cleanings() > before; }))
            << "what " << toolName << " caught never got clean";
        ASSERT_TRUE(waitFor([&] { return art.visible() && art.alpha() >= 1; }));
        frames(2);
    }

    // Every spot of the tool, by key, in the order the tool serves them.
    std::vector<std::string> spotsOf(CureModule& care, const std::string& toolName) {
        std::vector<std::string> names;
        if (ToolItem* tool = care.getToolItemByName(toolName); tool && tool->targetCureItems())
            for (CureItem* spot : *tool->targetCureItems()) {
                const std::string& name = spot->ui()->name();
                names.push_back(name.substr(0, name.find('$')));
            }
        return names;
    }
    // Uses the tool on its spots, the first one not yet clean each time, until all are clean.
    void treatAll(CureModule& care, const std::string& toolName) {
        ToolItem* tool = care.getToolItemByName(toolName);
        ASSERT_NE(tool, nullptr) << toolName;
        ASSERT_TRUE(tool->targetCureItems() && !tool->targetCureItems()->empty())
            << toolName << " serves no spot";
        for (int round = 0; !tool->allTargetCureItemCleaned(); ++round) {
            ASSERT_LT(round, 20) << toolName << " never got all its spots clean";
            for (CureItem* spot : *tool->targetCureItems()) {
                if (spot->cleanedTimes() > 0) continue;
                const std::string& name = spot->ui()->name();
                treat(care, toolName, name.substr(0, name.find('$')));
                if (HasFatalFailure()) return;
                break;
            }
        }
    }

    // A first press on an item with a watch-an-ad badge: only the advertisement.
    void pressBadge(rt::DisplayObject& item) { click(item); }

    static std::string status(CureModule& care, const std::string& toolName) {
        ToolItem* tool = care.getToolItemByName(toolName);
        return tool ? tool->status() : "missing";
    }
};
