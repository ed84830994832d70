// Scene three played with the finger: tool8 opens the box and swaps the trays, tool11 ->
// tool12 -> tool13 on the bottom tray, tool9 and the body's swell, the mini-game icon with a
// lost and a won game, tool10 and the three's own end.
#include <memory>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "design/ArtLookup.h"
#include "design/PartThree.h"
#include "design/SceneFrame.h"
#include "design/SneezeBreathing.h"
#include "game/GameEvent.h"

using pramvale::PartThree;
using pramvale::SneezeBreathing;
namespace scene_event = pramvale::scene_event;

namespace {

constexpr double W = 375, H = 512;

class PartThreeTest : public ScenePlayTest {
  protected:
    PartThreeTest() {
        loadLevel(level_test::levelPack(1));
        {
            ModuleSpace::Scope scope(*space);
            three = PartThree::create();
        }
        game.stage().addChild(three);
        three->on(scene_event::LITTLE_GAME, [this](rt::Event&) { sent.push_back("LittleGame"); });
        three->on(context().names().partThreeOver(), [this](rt::Event&) {
            sent.push_back("partThreeOver");
            bodyFrameAtEnd = three->motherBody()->currentFrame();
        });
        game.stage().on(GameEvent::LEVEL_QUIT, [this](rt::Event&) { ++quits; });
    }

    CureModule& care() { return three->cure(); }
    rt::Container& toolArt(const std::string& name) { return *care().getToolItemByName(name)->ui(); }
    rt::DisplayObject& tool8() { return pramvale::child(*three->leftTray(), "tool8"); }
    bool breathing() { return SneezeBreathing::of(*space).running(); }
    bool trayIn(rt::Clip* tray) { return std::abs(tray->x() - tray->width() * 0.5) < 1e-6; }

    // Opens the box while the left tray still slides in, then waits for the bottom tray.
    void openBox() {
        ASSERT_TRUE(waitFor([this] { return level_test::centreOf(tool8()).x > 10; }, 2000));
        ASSERT_FALSE(trayIn(three->leftTray()));
        click(tool8());
        ASSERT_TRUE(waitFor([this] { return three->bottomTray()->childrenTakePointer(); }, 3000));
    }
    // The bottom tray's three tools (tool13's badge first), then the left tray back.
    void playBottomTray() {
        treatAll(care(), "tool11");
        treatAll(care(), "tool12");
        pressBadge(toolArt("tool13"));
        treatAll(care(), "tool13");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitFor([this] { return trayIn(three->leftTray()); }, 3000));
    }
    void playToIcon() {
        openBox();
        if (HasFatalFailure()) return;
        playBottomTray();
        if (HasFatalFailure()) return;
        pressBadge(toolArt("tool9"));
        treatAll(care(), "tool9");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(three->gameIcon()->visible());
    }
    void pressIcon() {
        const rt::Point p = level_test::centreOf(*three->gameIcon());
        ASSERT_TRUE(reaches(p, *three->gameIcon()));
        press(p);
        release(p);
        frames(1);
    }

    std::shared_ptr<PartThree> three;
    std::vector<std::string> sent;
    int bodyFrameAtEnd = 0;
    int quits = 0;
};

TEST_F(PartThreeTest, PlaysFromTheBoxToTheSceneEndingByItself) {
    // Built: the box shut, the left tray coming in, the bottom tray below and closed, the icon
    // hidden; tool9 and tool10 held back whatever the registrations said.
    EXPECT_EQ(three->box()->currentFrame(), 1);
    EXPECT_FALSE(three->box()->isPlaying());
    EXPECT_TRUE(breathing());
    EXPECT_GT(three->bottomTray()->y(), H);
    EXPECT_FALSE(three->bottomTray()->childrenTakePointer());
    EXPECT_FALSE(three->gameIcon()->visible());
    for (const char* held : {"tool9", "tool10", "tool12", "tool13"})
        EXPECT_EQ(status(care(), held), ToolItemStatus::UNAVAILABLE) << held;
    EXPECT_EQ(status(care(), "tool11"), ToolItemStatus::NORMAL);
    EXPECT_EQ(playCount(musics().FX_PANEL), 1u);

    openBox();
    if (HasFatalFailure()) return;
    EXPECT_EQ(pramvale::child<rt::Clip>(*three->leftTray(), "tool8").currentFrame(), 2);
    EXPECT_GT(three->box()->currentFrame(), 1);
    EXPECT_LE(level_test::centreOf(*three->leftTray()).x, 0);
    EXPECT_NEAR(three->bottomTray()->y(), H, 1e-6);
    EXPECT_EQ(playCount(musics().FX_PANEL), 3u);
    // A second press on tool8 does nothing.
    tap(level_test::centreOf(tool8()));
    wait(1500);
    EXPECT_EQ(playCount(musics().FX_PANEL), 3u);
    EXPECT_NEAR(three->bottomTray()->y(), H, 1e-6);

    playBottomTray();
    if (HasFatalFailure()) return;
    EXPECT_EQ(three->bottomToolsDone(), 3);
    EXPECT_GT(three->bottomTray()->y(), H);
    EXPECT_EQ(playCount(musics().FX_PANEL), 5u);
    EXPECT_EQ(status(care(), "tool9"), ToolItemStatus::NORMAL);
    EXPECT_EQ(status(care(), "tool10"), ToolItemStatus::UNAVAILABLE);

    // tool9: its badge first; its catch of "dirty9_1" swells the body once and the breathing
    // pauses for the swell.
    pressBadge(toolArt("tool9"));
    EXPECT_EQ(host.count(HostCommand::SHOW_EMBED_UI_AD), 2u);
    rt::Clip& body = *three->motherBody();
    const double bodyWidth = body.width(), bodyHeight = body.height();
    double largest = 0;
    bool breathingDuringSwell = false;
    const rt::ListenerKey watch = body.on(rt::events::ENTER_FRAME, [&](rt::Event&) {
        largest = std::max(largest, body.scaleX());
        if (body.scaleX() > 1.01 && breathing()) breathingDuringSwell = true;
    });
    treatAll(care(), "tool9");
    if (HasFatalFailure()) return;
    wait(2000);
    body.removeListener(rt::events::ENTER_FRAME, watch);
    EXPECT_NEAR(largest, PartThree::SWELL_SCALE, 1e-6);
    EXPECT_FALSE(breathingDuringSwell);
    EXPECT_NEAR(body.width(), bodyWidth, 1e-6);
    EXPECT_NEAR(body.height(), bodyHeight, 1e-6);
    EXPECT_TRUE(breathing());

    // tool9 done: the icon shows and plays; the answer to its press comes from the document.
    ASSERT_TRUE(three->gameIcon()->visible());
    EXPECT_TRUE(three->gameIcon()->isPlaying());
    pressIcon();
    EXPECT_EQ(sent, std::vector<std::string>{"LittleGame"});
    three->dispatch(scene_event::SUCCESS);
    EXPECT_FALSE(three->gameIcon()->visible());
    ASSERT_EQ(status(care(), "tool10"), ToolItemStatus::NORMAL);

    treatAll(care(), "tool10");
    ASSERT_EQ(sent, (std::vector<std::string>{"LittleGame", "partThreeOver"}));
    // The end and the body's second look come in the same moment.
    EXPECT_EQ(bodyFrameAtEnd, 1);
    EXPECT_EQ(body.currentFrame(), 2);
    EXPECT_FALSE(breathing());
    EXPECT_EQ(playCount(musics().FX_OVER), 0u);
    wait(3000);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(PartThreeTest, LostMiniGameLeavesTheIconForAnotherTry) {
    playToIcon();
    if (HasFatalFailure()) return;
    for (int attempt = 0; attempt < 3; ++attempt) {
        pressIcon();
        three->dispatch(scene_event::FAIL);
        EXPECT_TRUE(three->gameIcon()->visible());
        EXPECT_EQ(status(care(), "tool10"), ToolItemStatus::UNAVAILABLE);
    }
    // A request nobody answers leaves it the same.
    pressIcon();
    EXPECT_TRUE(three->gameIcon()->visible());
    EXPECT_EQ(sent.size(), 4u);
    pressIcon();
    three->dispatch(scene_event::SUCCESS);
    EXPECT_FALSE(three->gameIcon()->visible());
    EXPECT_EQ(status(care(), "tool10"), ToolItemStatus::NORMAL);
}

TEST_F(PartThreeTest, HomeStopsTheBreathingAndQuits) {
    wait(1000);
    click(*three->homeButton());
    EXPECT_EQ(host.count(HostCommand::SHOW_SCENE_CHANGE_AD), 1u);
    EXPECT_FALSE(breathing());
    wait(800);
    EXPECT_EQ(quits, 1);
}

}  // namespace
