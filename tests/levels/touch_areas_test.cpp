// Touch areas and working points of the shipped art, through the stage as a finger meets them:
// a tool whose drawn working part is brought over a spot catches it on the first pass (and its
// other end does not), a fruit held anywhere over the jug goes in, and a press anywhere in the
// slot or cell a control is drawn in reaches that control. Points come from the pictures
// themselves (a spot on an SVG, a slot of a tray's board), never from the art's own markers.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "design/ArtLookup.h"
#include "design/BonePanel.h"
#include "design/JuicerPanel.h"
#include "design/PartThree.h"
#include "design/PartTwo.h"
#include "design/SceneFrame.h"

using pramvale::child;

namespace {

constexpr double W = 375, H = 512;
// A held tool is carried this far per frame, so where it catches is known to within a step.
constexpr double STEP = 2;

// How far a point lies outside a box (0 inside it).
double distanceOutside(rt::Point p, const rt::Rect& box) {
    const double dx = std::max({box.x - p.x, 0.0, p.x - box.right()});
    const double dy = std::max({box.y - p.y, 0.0, p.y - box.bottom()});
    return std::hypot(dx, dy);
}

// A point of a graphic's own SVG drawing, on the stage as the graphic now lies.
rt::Point onStage(const rt::DisplayObject& graphic, rt::Point svg) {
    const rt::Rect drawing = graphic.contentBounds();
    return graphic.localToStage({drawing.x + svg.x, drawing.y + svg.y});
}

// An ellipse on the stage, and points spread over it out to just inside its edge.
struct Area {
    rt::Point centre;
    double rx, ry;
    std::vector<rt::Point> points() const {
        std::vector<rt::Point> out{centre};
        for (double r : {0.5, 0.92})
            for (int step = 0; step < 16; ++step) {
                const double a = 2 * std::numbers::pi * step / 16;
                out.push_back({centre.x + r * rx * std::cos(a), centre.y + r * ry * std::sin(a)});
            }
        return out;
    }
};
// The round slot drawn on a board (its circle in the board's SVG).
Area slotOnBoard(const rt::DisplayObject& board, rt::Point svgCentre, double r) {
    const rt::Point c = onStage(board, svgCentre);
    return {c, onStage(board, {svgCentre.x + r, svgCentre.y}).x - c.x,
            onStage(board, {svgCentre.x, svgCentre.y + r}).y - c.y};
}
// The ellipse a picture fills where it rests (a tool lying on its board).
Area pictureArea(const rt::DisplayObject& picture) {
    const rt::Rect b = picture.stageBounds();
    return {b.center(), b.width / 2, b.height / 2};
}

// What the working-part drags use of a tool's picture: its layer and two points of its SVG.
struct WorkingPart {
    const char* tool;
    const char* layer;                  // the picture held in the hand (frames 3 and 4)
    rt::Point work;                     // the part that does the work
    double reach;                       // how far that part's drawing spreads around `work`
    std::optional<rt::Point> farEnd{};  // the other end of a long tool, which must not catch
};

class TouchAreas : public ScenePlayTest, public ::testing::WithParamInterface<int> {
  protected:
    TouchAreas() { loadLevel(level_test::levelPack(GetParam()), GetParam()); }

    // Every point of the area reaches the control (a press there goes to it or to a part of it).
    void expectAnswers(const Area& area, const rt::DisplayObject& control, const std::string& what) {
        for (const rt::Point p : area.points())
            EXPECT_TRUE(reaches(p, control)) << "a press at (" << p.x << ", " << p.y
                                             << ") inside the slot of " << what << " reaches something else";
    }

    // Moves the held finger in small steps, a frame after each, so that what lies at `from`
    // comes to `to`; `each` is asked after every step and stops the carry when false.
    void carry(rt::Point& finger, rt::Point from, rt::Point to, const std::function<bool()>& each = {}) {
        const rt::Point start = finger;
        constexpr int STEPS = 8;
        for (int i = 1; i <= STEPS; ++i) {
            const double t = double(i) / STEPS;
            finger = {start.x + (to.x - from.x) * t, start.y + (to.y - from.y) * t};
            game.move(finger);
            game.step();
            if (each && !each()) return;
        }
        game.step();
    }
    // One pass of the held tool: the drawn point `part` of its picture brought, a little at a time,
    // over the centre of the spot. Says where that point was when the tool caught the spot.
    struct Pass {
        bool caughtAnother = false;
        std::optional<rt::Point> caughtAt{};
    };
    Pass bringOver(ToolItem& tool, const char* layer, rt::Point part, CureItem& spot, rt::Point& finger) {
        const rt::DisplayObject& picture = child(*tool.ui(), layer);
        const rt::Point from = onStage(picture, part), to = spot.ui()->stageBounds().center();
        const rt::Point start = finger;
        const int steps = std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / STEP)));
        Pass pass;
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            finger = {start.x + (to.x - from.x) * t, start.y + (to.y - from.y) * t};
            game.move(finger);
            const rt::Point held = onStage(picture, part);  // before a catch may send the tool home
            game.step();
            if (tool.currentCureItem() != nullptr && tool.currentCureItem() != &spot) {
                pass.caughtAnother = true;
                return pass;
            }
            if (spot.status() != CureItemStatus::NORMAL) {
                pass.caughtAt = held;
                return pass;
            }
        }
        return pass;
    }

    void grab(ToolItem& tool, rt::Point& finger) {
        auto on = pointOn(*tool.ui());
        ASSERT_TRUE(on);
        finger = *on;
        game.press(finger);
        game.step();
        ASSERT_EQ(tool.status(), ToolItemStatus::DRAGGING);
    }

    // The first pass of a tool's working part over its next spot, then the rest of its spots.
    void workingPartCatches(CureModule& care, const WorkingPart& w) {
        SCOPED_TRACE(w.tool);
        ToolItem* tool = care.getToolItemByName(w.tool);
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->status(), ToolItemStatus::NORMAL);
        CureItem* spot = nullptr;
        for (CureItem* s : *tool->targetCureItems())
            if (spot == nullptr && s->cleanedTimes() == 0) spot = s;
        ASSERT_NE(spot, nullptr);
        ASSERT_EQ(spot->status(), CureItemStatus::NORMAL);
        rt::Point finger;
        if (w.farEnd) {
            // Its other end over the spot first, in a drag of its own.
            grab(*tool, finger);
            if (HasFatalFailure()) return;
            const Pass other = bringOver(*tool, w.layer, *w.farEnd, *spot, finger);
            ASSERT_FALSE(other.caughtAnother);
            ASSERT_FALSE(other.caughtAt) << "its other end caught " << spot->ui()->name();
            game.release(finger);
            ASSERT_TRUE(waitFor([&] { return tool->status() == ToolItemStatus::NORMAL; }));
        }
        grab(*tool, finger);
        if (HasFatalFailure()) return;
        const Pass pass = bringOver(*tool, w.layer, w.work, *spot, finger);
        ASSERT_FALSE(pass.caughtAnother) << "it caught another spot on its way";
        ASSERT_TRUE(pass.caughtAt) << "its working part over " << spot->ui()->name() << " did not catch it";
        // Caught as its working part came onto the spot, not while still well off it (to within
        // the part's own size, as the tool is now drawn, and one step of the carry).
        const rt::DisplayObject& picture = child(*tool->ui(), w.layer);
        const rt::Point a = onStage(picture, w.work), b = onStage(picture, {w.work.x + w.reach, w.work.y});
        const double reach = std::hypot(b.x - a.x, b.y - a.y) + STEP;
        const double off = distanceOutside(*pass.caughtAt, spot->ui()->stageBounds());
        EXPECT_LE(off, reach) << "caught " << spot->ui()->name() << " with its working part " << off
                              << " off it";
        game.release(finger);
        game.step();
        ASSERT_TRUE(waitFor([&] { return spot->cleanedTimes() > 0; }));
        ASSERT_TRUE(waitFor([&] { return tool->ui()->visible() && tool->ui()->alpha() >= 1; }));
        game.step(2);
        treatAll(care, w.tool);
    }
};

TEST_P(TouchAreas, SceneTwoToolsCatchWithTheirWorkingPartAndAnswerAllOverTheirCells) {
    std::shared_ptr<pramvale::PartTwo> two;
    {
        ModuleSpace::Scope scope(*space);
        two = pramvale::PartTwo::create();
    }
    game.stage().addChild(two);
    ASSERT_TRUE(waitFor([&] { return two->tray()->y() == H; }, 2000));
    CureModule& care = two->cure();
    auto art = [&](const char* name) -> rt::Container& { return *care.getToolItemByName(name)->ui(); };
    // The first page's tools become usable one after the other.
    expectAnswers(pictureArea(child(art("tool4"), "lookNormal")), art("tool4"), "tool4");
    workingPartCatches(care, {"tool4", "lookNormal", {42, 33}, 24});
    expectAnswers(pictureArea(child(art("tool5"), "lookNormal")), art("tool5"), "tool5");
    workingPartCatches(care, {"tool5", "lookNormal", {44, 35}, 26});
    ASSERT_TRUE(waitFor([&] { return two->tray()->childrenTakePointer(); }, 2000));
    for (const char* name : {"tool6", "tool7"}) {
        care.getToolItemByName(name)->setAvailable(true);
        expectAnswers(pictureArea(child(art(name), "lookNormal")), art(name), name);
    }
    care.getToolItemByName("tool7")->setAvailable(false);
    // The tube's cap works, not its crimped end.
    workingPartCatches(care, {"tool6", "lookNormal", {10, 27}, 12, rt::Point{83, 27}});
    pressBadge(art("tool7"));
    workingPartCatches(care, {"tool7", "lookNormal", {34, 34}, 30});

    ASSERT_NE(two->openBonePanel(), nullptr);
    ASSERT_TRUE(waitFor([&] { return two->openBonePanel()->arrived(); }, 1500));
    CureModule& bone = two->openBonePanel()->cure();
    auto boneArt = [&](const char* name) -> rt::Container& { return *bone.getToolItemByName(name)->ui(); };
    bone.getToolItemByName("tool2")->setAvailable(true);
    for (const char* name : {"tool1", "tool2"})
        expectAnswers(pictureArea(child(boneArt(name), "lookNormal")), boneArt(name), name);
    bone.getToolItemByName("tool2")->setAvailable(false);
    workingPartCatches(bone, {"tool1", "lookNormal", {23, 40}, 20});
    workingPartCatches(bone, {"tool2", "lookNormal", {38, 29}, 25});
    EXPECT_TRUE(two->boneDone());
}

TEST_P(TouchAreas, SceneThreeToolsCatchWithTheirWorkingPartAndAnswerAllOverTheirSlots) {
    std::shared_ptr<pramvale::PartThree> three;
    {
        ModuleSpace::Scope scope(*space);
        three = pramvale::PartThree::create();
    }
    game.stage().addChild(three);
    CureModule& care = three->cure();
    auto art = [&](const char* name) -> rt::Container& { return *care.getToolItemByName(name)->ui(); };
    rt::Clip& left = *three->leftTray();
    ASSERT_TRUE(waitFor([&] { return std::abs(left.x() - left.width() * 0.5) < 1e-6; }, 2000));

    // The left tray's four round slots (radius 33 on its board), each control usable.
    for (const char* name : {"tool9", "tool10"}) care.getToolItemByName(name)->setAvailable(true);
    three->gameIcon()->setVisible(true);
    const rt::DisplayObject& board = child(child<rt::Container>(left, "trayBoard"), "boardArt");
    const std::vector<std::pair<const rt::DisplayObject*, double>> slots = {
        {&child(left, "tool8"), 40}, {&art("tool9"), 116}, {&art("tool10"), 192}, {three->gameIcon(), 268}};
    for (auto [control, slotY] : slots)
        expectAnswers(slotOnBoard(board, {48, slotY}, 33), *control, control->name());
    three->gameIcon()->setVisible(false);
    for (const char* name : {"tool9", "tool10"}) care.getToolItemByName(name)->setAvailable(false);

    click(child(left, "tool8"));
    ASSERT_TRUE(waitFor([&] { return three->bottomTray()->childrenTakePointer(); }, 3000));
    for (const char* name : {"tool12", "tool13"}) care.getToolItemByName(name)->setAvailable(true);
    for (const char* name : {"tool11", "tool12", "tool13"})
        expectAnswers(pictureArea(child(art(name), "lookNormal")), art(name), name);
    for (const char* name : {"tool12", "tool13"}) care.getToolItemByName(name)->setAvailable(false);

    // The thermometer's bulb and the brush's bristles work, not their handles.
    workingPartCatches(care, {"tool11", "lookNormal", {12, 20}, 10, rt::Point{80, 20}});
    workingPartCatches(care, {"tool12", "lookNormal", {24, 24}, 22, rt::Point{82, 24}});
    pressBadge(art("tool13"));
    workingPartCatches(care, {"tool13", "lookNormal", {38, 25}, 20});
    ASSERT_TRUE(waitFor([&] { return std::abs(left.x() - left.width() * 0.5) < 1e-6; }, 3000));
    pressBadge(art("tool9"));
    // The stethoscope listens with its chest piece.
    workingPartCatches(care, {"tool9", "lookNormal", {60, 44}, 12});
    ASSERT_TRUE(three->gameIcon()->visible());
    click(*three->gameIcon());
    three->dispatch(pramvale::scene_event::SUCCESS);  // the mini game won
    workingPartCatches(care, {"tool10", "lookNormal", {37, 29}, 24});
    EXPECT_TRUE(care.getToolItemByName("tool10")->allTargetCureItemCleaned());
}

TEST_P(TouchAreas, SceneOneTrayAnswersAllOverItsSocketsAndTheJuicePoursFromTheRim) {
    openScene();
    greet();
    ToolItem* juice = scene->care()->getToolItemByName("tool3");
    ASSERT_NE(juice, nullptr);
    chooseOutfit("mc3");
    // The juice and the juicer as they are once the food bar and the juicer are done.
    juice->setAvailable(true);
    trayControl("game1").setVisible(true);
    const rt::DisplayObject& board = child(child<rt::Container>(tray(), "trayBack"), "trayArt");
    double socketY = 54;
    for (const char* name : {"tool1", "tool2", "game1", "tool3"}) {
        expectAnswers(slotOnBoard(board, {46, socketY}, 33), trayControl(name), name);
        socketY += 92;
    }
    trayControl("game1").setVisible(false);
    workingPartCatches(*scene->care(), {"tool3", "glassArt", {30, 22}, 18});
}

TEST_P(TouchAreas, FoodsAnswerAllOverThemAndTheirPlates) {
    openScene();
    greet();
    chooseOutfit("mc3");
    openFoodBar();
    rt::Container& row = *scene->foodBar()->row();
    const rt::DisplayObject& plates = child(row, "plateRow");
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "tool" + std::to_string(n);
        const auto& food = child<rt::Container>(row, name);
        SCOPED_TRACE(name);
        expectAnswers(pictureArea(child(food, "foodArt")), food, name);
        // Its plate, an ellipse of 33 x 9 under it on the row's plate picture.
        const rt::Point plate = onStage(plates, {food.x(), 82});
        const double sx = onStage(plates, {food.x() + 1, 82}).x - plate.x;
        expectAnswers({plate, 31 * sx, 8 * sx}, food, name + "'s plate");
    }
}

TEST_P(TouchAreas, FruitHeldAnywhereOverTheJugGoesIn) {
    // Recipes of fruits 1, 2, 3, then 4, 5, 6.
    int draws = 0;
    context().setRandom([&] { return (draws++ % 8) / 8.0 + 0.01; });
    auto holder = rt::make<rt::Sprite>();
    game.stage().addChild(holder);
    // Points of the jug's own picture: the opening, its rim's ends, the middle, the lower corners.
    const std::vector<rt::Point> jugPoints = {{100, 30}, {48, 34},  {152, 34},
                                              {100, 88}, {62, 134}, {138, 134}};
    for (std::size_t next = 0; next < jugPoints.size();) {
        auto panel = make<pramvale::JuicerPanel>();
        holder->addChild(panel);
        game.advance(650);  // grown in
        rt::Container& art = *panel->art();
        rt::Container& shelf = child<rt::Container>(art, "tools");
        for (int n = 1; n <= 8; ++n) {
            const auto& fruit = child<rt::Container>(shelf, "tool" + std::to_string(n));
            expectAnswers(pictureArea(child(fruit, "fruitArt")), fruit, fruit.name());
        }
        const rt::DisplayObject& jug =
            child(child<rt::Container>(child<rt::Container>(art, "dirtys"), "juicer"), "jugBack");
        for (int n : std::vector<int>(panel->recipe())) {
            const rt::Point svg = jugPoints[next++];
            SCOPED_TRACE("fruit " + std::to_string(n) + " at the jug's (" + std::to_string(int(svg.x)) +
                         ", " + std::to_string(int(svg.y)) + ")");
            ToolItem* fruit = panel->care()->getToolItemByName("tool" + std::to_string(n));
            CureItem* slot = panel->care()->getCureItemByName("dirty" + std::to_string(n) + "_1");
            ASSERT_TRUE(fruit && slot);
            rt::Point finger = fruit->ui()->localToStage({0, 0});
            game.press(finger);
            game.step();
            const rt::DisplayObject& picture = child(*fruit->ui(), "fruitArt");
            // Beside the jug, below and then left of it, the fruit stays in hand; over the jug it goes in.
            for (const rt::Point beside : {rt::Point{8, 175}, rt::Point{8, 90}}) {
                carry(finger, onStage(picture, {30, 30}), onStage(jug, beside));
                EXPECT_EQ(slot->status(), CureItemStatus::NORMAL) << "taken beside the jug";
            }
            carry(finger, onStage(picture, {30, 30}), onStage(jug, svg));
            EXPECT_NE(slot->status(), CureItemStatus::NORMAL) << "not taken over the jug";
            game.release(finger);
            game.step();
            game.advance(800);
        }
        game.advance(6000);  // the juicer's run and the pop-up's close
    }
}

INSTANTIATE_TEST_SUITE_P(FourLevels, TouchAreas, ::testing::Values(1, 2, 3, 4),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
