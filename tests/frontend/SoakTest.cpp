// The whole road of the shipped game played twenty times in one run: no display objects, clips,
// frame listeners, timers, tweens, behaviours, playing sounds or heap pile up from one round to
// the next. (Under the address sanitizer its own count of the heap in use is read; its leak
// check at exit covers what the rounds let go of without freeing.)
#ifdef FRONTEND_WITH_BUILT_MODULES
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <cstddef>
#include <sstream>

#include "RealRoad.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/SoundControllerButtonProperty.h"
#include "property/PropertyManager.h"
#include "rt/frame_registry.h"
#include "rt/render.h"
#include "rt/timer.h"
#include "rt/tween.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes the program holds (its runtime has it; the header that
// declares it ships with only one of the compilers).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define SOAK_UNDER_ASAN 1
#endif

namespace {

std::size_t countTree(const rt::DisplayObject& o) {
    std::size_t n = 1;
    if (const auto* c = o.as<rt::Container>())
        for (const auto& child : c->children()) n += countTree(*child);
    return n;
}

// Bytes the program holds on the heap now.
std::size_t heapInUse() {
#ifdef SOAK_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss);
}

struct Census {
    std::size_t objects, clips, frameListeners, timers, tweens, behaviours, switches, sounds;
    bool operator==(const Census&) const = default;
};
void PrintTo(const Census& c, std::ostream* os) {
    *os << c.objects << " objects on the stage, " << c.clips << " clips, " << c.frameListeners
        << " frame listeners, " << c.timers << " timers, " << c.tweens << " tweens, " << c.behaviours
        << " behaviours, " << c.switches << " music switches, " << c.sounds << " sounds playing";
}

class SoakTest : public RealRoadTest {
  protected:
    Census census() {
        return {countTree(stage),
                rt::detail::clips().size(),
                rt::detail::frameListeners().size(),
                app.loop().timers().pending(),
                app.loop().tweens().running(),
                PropertyManager::size(),
                SoundControllerButtonProperty::ALL_PROPERTIES().size(),
                app.audio().playingNames().size()};
    }
    // From the start screen once round the road and back to it.
    void round() {
        startGame();
        ASSERT_NE(openLevel(1), nullptr);
        playToMiniGame();
        playMiniGame(Round::LoseAndLeave);
        playMiniGame(Round::Win);
        playToEndPanel();
        replayLevel();
        playToMiniGame();
        playMiniGame(Round::Win);
        playToEndPanel();
        leaveLevelHome();
        tapOnLevelSelect("AssetsSoundbtn");
        ASSERT_NE(openLevel(3), nullptr);
        playToMiniGame();
        playMiniGame(Round::Win);
        playToEndPanel();
        leaveLevelHome();
        tapOnLevelSelect("AssetsSoundbtn");
        tapOnLevelSelect("AssetshomeBtn");
        ASSERT_EQ(stack(), std::vector<rt::DisplayObject*>{game->startScene()});
        // What the test's own recorders keep is not the game's.
        host.forget();
        forgetCommands();
        app.audio().plays.clear();
        // The renderer's caches (the pictures drawn for the slides' still pictures, text
        // layouts) keep within a budget of their own; each round starts with them empty.
        rt::clearRenderCaches();
        wait(1000);
    }
};

TEST_F(SoakTest, TwentyRoundsOfTheRoadLeaveNothingBehind) {
    constexpr int ROUNDS = 20;
    launchGame();
    round();
    ASSERT_FALSE(HasFatalFailure());
    const Census first = census();
    const std::size_t heapAfterFirst = heapInUse();
    const std::size_t peakAfterFirst = peakResidentKiB();
    for (int i = 2; i <= ROUNDS; ++i) {
        round();
        ASSERT_FALSE(HasFatalFailure()) << "round " << i;
        ASSERT_EQ(census(), first) << "round " << i;
    }
    const std::size_t heap = heapInUse();
    const std::size_t peak = peakResidentKiB();
    std::ostringstream live;
    PrintTo(first, &live);
    RecordProperty("live_after_each_round", live.str());
    RecordProperty("heap_growth_bytes", std::to_string(static_cast<long long>(heap) - heapAfterFirst));
    RecordProperty("peak_rss_growth_kib", std::to_string(peak - peakAfterFirst));
    // The allocator's own bookkeeping moves by some bytes; a level or a mini game left behind
    // each round would be megabytes.
    EXPECT_LT(heap, heapAfterFirst + 256 * 1024)
        << "the heap grew by " << (heap - heapAfterFirst) << " bytes";
#ifndef SOAK_UNDER_ASAN
    // The sanitizer keeps freed memory aside for a while, so only a plain build's peak is telling.
    EXPECT_LT(peak, peakAfterFirst + 16 * 1024) << "the peak grew by " << (peak - peakAfterFirst) << " KiB";
#endif
}

}  // namespace
#endif
