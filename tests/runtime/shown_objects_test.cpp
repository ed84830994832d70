/*
 * Checks the list of named display objects that a stage reports in screen pixels, as structures,
 * as tab-separated text and as a file written on request by signal. The list tests build a fresh
 * Screen, change its tree and look an object up by its path of names. The signal test drives a
 * loop step by step, because a frame writes the file, not the signal handler. Expected boxes are
 * stage units doubled, since the tests ask for a scale of 2 by 2.
 */
#include "rt/shown_objects.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "rt/clip.h"
#include "rt/loop.h"
#include "rt/stage.h"
#include "runtime/scene_helpers.h"

namespace {

using rt::make;
using rt::Rect;
using scene::box;
using scene::rectShape;
using scene::sprite;

// A 200 × 100 stage shown at two pixels a unit. "tray" holds "food" at (20, 10): a 30 × 30
// picture over a see-through 60 × 60 touch area centred on it.
struct Screen {
    // Members initialise in this order, and the tray and food lines each need the one before. The
    // tree owns the sprites; tray and food are plain pointers into it.
    std::shared_ptr<rt::Stage> stage = make<rt::Stage>(200, 100);
    rt::Sprite* tray = stage->add(sprite("tray", 10, 0));
    rt::Sprite* food = tray->add(sprite("food", 20, 10));

    Screen() {
        auto touch = rectShape({-15, -15, 60, 60}, "touchArea");
        touch->setAlpha(0);
        food->addChild(touch);
        food->addChild(rectShape({0, 0, 30, 30}, "foodArt"));
    }

    // Lists the stage afresh on each call, so it sees earlier changes. The result points into
    // shown, which the next call replaces: use it before calling find again.
    const rt::ShownObject* find(const std::string& path) {
        shown = rt::shownObjects(*stage, 2, 2);
        for (const auto& o : shown)
            if (o.path == path) return &o;
        return nullptr;
    }
    std::vector<rt::ShownObject> shown;
};

TEST(ShownObjects, BoxesAreOfWhatIsDrawnInScreenPixels) {
    Screen s;
    const rt::ShownObject* food = s.find("tray/food");
    ASSERT_NE(food, nullptr);
    // The see-through touch area widens what picks the food, not the box a player sees.
    EXPECT_EQ(food->box, (Rect{60, 20, 60, 60}));
    EXPECT_TRUE(food->drawn);
    EXPECT_TRUE(food->answersAtCentre);
    const rt::ShownObject* touch = s.find("tray/food/touchArea");
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE(touch->drawn);
    EXPECT_EQ(touch->box, (Rect{30, -10, 120, 120}));

    // Drawn under a cover, it still shows in the list but no longer answers at its centre.
    s.stage->addChild(box("cover", 30, 10, 30, 30));
    // The cover spans exactly the food's picture, so it also takes the food's centre, (45, 25) in
    // stage units.
    EXPECT_FALSE(s.find("tray/food")->answersAtCentre);
    EXPECT_TRUE(s.find("cover")->answersAtCentre);
}

TEST(ShownObjects, HiddenObjectsAreLeftOutAndMasksCutTheBox) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> change;
        const char* path;
        std::optional<Rect> box;  // none: not listed
    };
    // At alpha 0 the tray leaves nothing drawn below it, so the food's expected box takes in the
    // touch area too.
    const std::vector<Case> cases = {
        {"a hidden ancestor", [](Screen& s) { s.tray->setVisible(false); }, "tray/food", std::nullopt},
        {"a see-through ancestor draws nothing", [](Screen& s) { s.tray->setAlpha(0); }, "tray/food",
         Rect{30, -10, 120, 120}},
        {"an unnamed container leaves no name in the path",
         [](Screen& s) {
             auto wrapper = make<rt::Sprite>();
             // The local pointer holds the food while it has no parent; s.food still points at the
             // same object afterwards.
             auto food = s.tray->removeChild(s.food);
             wrapper->addChild(food);
             s.tray->addChild(wrapper);
         },
         "tray/food", Rect{60, 20, 60, 60}},
        {"a mask shows the left half",
         [](Screen& s) {
             // Shows 15 of the picture's 30 units, so the box narrows from 60 to 30 pixels.
             auto mask = rectShape({0, 0, 15, 30});
             s.food->setMask(s.food->add(mask));
         },
         "tray/food", Rect{60, 20, 30, 60}},
        {"a parent's box is its children's drawing", [](Screen&) {}, "tray", Rect{60, 20, 60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        c.change(s);
        const rt::ShownObject* o = s.find(c.path);
        // Ends the test on a mismatch, so c.box holds a value where it is read below.
        ASSERT_EQ(o != nullptr, c.box.has_value());
        if (o != nullptr) {
            EXPECT_EQ(o->box, *c.box);
        }
    }
}

TEST(ShownObjects, ClipsReportTheirFrameInTheText) {
    Screen s;
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->frameCount = 3;
    auto clip = make<rt::Clip>(timeline);
    clip->setName("lamp");
    clip->addChild(rectShape({0, 0, 10, 5}));
    clip->gotoAndStop(2);
    s.stage->addChild(clip);
    const std::string text = rt::describeShownObjects(*s.stage, 2, 2);
    // The seventh column is the frame: 0 for the plain sprite, 2 for the clip stopped there.
    EXPECT_NE(text.find("tray/food\t60\t20\t60\t60\t1\t0\t1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("lamp\t0\t0\t20\t10\t1\t2\t1\n"), std::string::npos) << text;
}

int otherHandlerCalls = 0;
void otherHandler(int) {
    ++otherHandlerCalls;
}

TEST(ShownObjectsOnSignal, WritesTheListAtTheFrameAfterTheSignalOnly) {
    Screen s;
    rt::Loop loop;
    loop.setStage(s.stage.get());
    const auto file =
        std::filesystem::temp_directory_path() / ("shown-" + std::to_string(::getpid()) + ".tsv");
    // A file left by an earlier run would fail the first check.
    std::filesystem::remove(file);
    const auto before = std::signal(SIGUSR1, otherHandler);
    {
        rt::ShownObjectsOnSignal onSignal(*s.stage, file.string(), 2, 2);
        loop.step();
        EXPECT_FALSE(std::filesystem::exists(file)) << "written unasked";
        // The handler has run by the time raise returns, so the next check sees what it did.
        std::raise(SIGUSR1);
        EXPECT_FALSE(std::filesystem::exists(file)) << "written inside the signal";
        loop.step();
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), rt::describeShownObjects(*s.stage, 2, 2));
        // Once written, the next frames leave the file alone until asked again.
        std::filesystem::remove(file);
        loop.step();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Gone, it gives the signal back to whoever had it.
    std::raise(SIGUSR1);
    // Exactly one call: the raise inside the block did not reach this handler.
    EXPECT_EQ(otherHandlerCalls, 1);
    loop.step();
    EXPECT_FALSE(std::filesystem::exists(file));
    std::signal(SIGUSR1, before);
}

}  // namespace
