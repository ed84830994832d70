// The road played twenty times in one run: no display objects, timers, tweens, behaviours or
// memory pile up from one round to the next.
#include <gtest/gtest.h>
#include <malloc.h>

#include "FrontFixture.h"
#include "frontend/EndPanel.h"
#include "frontend/LevelsScene.h"
#include "game/SoundControllerButtonProperty.h"
#include "property/PropertyManager.h"
#include "rt/timer.h"
#include "rt/tween.h"

namespace {

std::size_t countTree(const rt::DisplayObject& o) {
    std::size_t n = 1;
    if (const auto* c = o.as<rt::Container>())
        for (const auto& child : c->children()) n += countTree(*child);
    return n;
}

struct Census {
    std::size_t objects, timers, tweens, behaviours, switches;
    bool operator==(const Census&) const = default;
};
void PrintTo(const Census& c, std::ostream* os) {
    *os << c.objects << " objects, " << c.timers << " timers, " << c.tweens << " tweens, " << c.behaviours
        << " behaviours, " << c.switches << " music switches";
}

class SoakTest : public FrontTest {
  protected:
    Census census() {
        return {countTree(stage), app.loop().timers().pending(), app.loop().tweens().running(),
                PropertyManager::size(), SoundControllerButtonProperty::ALL_PROPERTIES().size()};
    }
    // From the start screen, once round the road and back to it.
    void round() {
        tap(find("startBtn"));
        wait(410);
        enterLevel(1);
        toSceneThree();
        playMiniGame(false);
        playMiniGame(true);
        finishLevel();
        tap(find("replay_btn", game->endPanel()->art()));
        wait(LoaderModule::LOAD_DELAY_MS + 20);
        toSceneThree();
        playMiniGame(true);
        finishLevel();
        tap(find("home_btn", game->endPanel()->art()));
        wait(410);
        tap(find("AssetshomeBtn", game->levelsScene()));
        wait(410);
        // What the test's own recorders keep is not the game's.
        host.forget();
        app.audio().plays.clear();
        wait(1000);
    }
};

TEST_F(SoakTest, TwentyRoundsLeaveNothingBehind) {
    launch();
    wait(100);
    round();
    const Census first = census();
    const std::size_t heapAfterFirst = mallinfo2().uordblks;
    for (int i = 1; i < 20; ++i) {
        round();
        ASSERT_EQ(census(), first) << "round " << i + 1;
    }
    EXPECT_EQ(frontModuleLog().levelsMade, 40);
    EXPECT_EQ(frontModuleLog().minisMade, 60);
    // A few kilobytes of slack for the allocator's own bookkeeping.
    const std::size_t heap = mallinfo2().uordblks;
    EXPECT_LT(heap, heapAfterFirst + 256 * 1024)
        << "the heap grew by " << (heap - heapAfterFirst) << " bytes";
}

}  // namespace
