// The whole road of the shipped game played twenty times in one run: no display objects, event
// sources, listeners, clips, frame listeners, timers, tweens, behaviours or playing sounds pile
// up from one round to the next, and over the last rounds the heap stays put. The renderer's
// caches are kept as in play, under the window's budget for this screen: the first rounds fill
// them, the last ones must find what they draw there. The window's frames are not drawn: the font
// libraries keep caches of their own that move the heap by hundreds of KiB from round to round,
// and twenty rounds of frames take minutes; the frames' memory is the road benchmark's to measure.
// (Under the address sanitizer its own count of the heap in use is read; its leak check at exit
// covers what the rounds let go of without freeing.)
#ifdef FRONTEND_WITH_BUILT_MODULES
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <cstddef>
#include <cstdio>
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

// Bytes the program holds on the heap now, with the rasters kept in pages of their own.
std::size_t heapInUse() {
#ifdef SOAK_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes() + rt::mappedPictureBytes();
#else
    // Large buffers (frames) may be mapped on their own, outside the arena: count both.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + rt::mappedPictureBytes();
#endif
}

std::size_t peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss);
}

struct Census {
    std::size_t objects, sources, listeners, clips, frameListeners, timers, tweens, behaviours, switches,
        sounds;
    bool operator==(const Census&) const = default;
};
void PrintTo(const Census& c, std::ostream* os) {
    *os << c.objects << " objects on the stage, " << c.sources << " event sources alive, " << c.listeners
        << " listeners, " << c.clips << " clips, " << c.frameListeners << " frame listeners, " << c.timers
        << " timers, " << c.tweens << " tweens, " << c.behaviours << " behaviours, " << c.switches
        << " music switches, " << c.sounds << " sounds playing";
}

class SoakTest : public RealRoadTest {
  protected:
    Census census() {
        return {countTree(stage),
                rt::EventSource::liveSources(),
                rt::EventSource::liveListeners(),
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
        wait(1000);
    }
};

TEST_F(SoakTest, TwentyRoundsOfTheRoadLeaveNothingBehind) {
    constexpr int ROUNDS = 20;
    // By then every picture the road draws is in the caches (with this seed they last grew in
    // round 11, by one still picture and two tween sizes); the rounds after it are measured. A
    // change to the art or the road may move that round: the failure then names the caches'
    // growth, and SETTLED and ROUNDS move on with it.
    constexpr int SETTLED = 12;
    // A round left behind would be a level's or a mini game's objects: tens of KiB at least.
    // The allocator's own bookkeeping moves by some bytes.
    constexpr std::size_t ALLOWED_GROWTH = 4 * 1024;
    rt::fitRenderCacheToScreen(int(app.options().screenWidth), int(app.options().screenHeight));
    launchGame();
    round();
    ASSERT_FALSE(HasFatalFailure());
    const Census first = census();
    std::size_t heapSettled = 0, cachesSettled = 0, peakSettled = 0;
    for (int i = 2; i <= ROUNDS; ++i) {
        round();
        ASSERT_FALSE(HasFatalFailure()) << "round " << i;
        ASSERT_EQ(census(), first) << "round " << i;
        ASSERT_LE(rt::renderCacheBytes(), rt::renderCacheBudget()) << "round " << i;
        if (i == SETTLED) {
            heapSettled = heapInUse();
            cachesSettled = rt::renderCacheBytes();
            peakSettled = peakResidentKiB();
        }
    }
    const long long heapGrowth = static_cast<long long>(heapInUse()) - static_cast<long long>(heapSettled);
    const long long cacheGrowth =
        static_cast<long long>(rt::renderCacheBytes()) - static_cast<long long>(cachesSettled);
    const long long peakGrowth =
        static_cast<long long>(peakResidentKiB()) - static_cast<long long>(peakSettled);
    std::ostringstream live;
    PrintTo(first, &live);
    const int measured = ROUNDS - SETTLED;
    std::printf("soak: after each round %s\n", live.str().c_str());
    std::printf(
        "soak: over the last %d rounds the heap grew by %lld bytes (the render caches, %zu KiB of "
        "a %zu KiB budget, by %lld), the peak resident size by %lld KiB\n",
        measured, heapGrowth, rt::renderCacheBytes() / 1024, rt::renderCacheBudget() / 1024, cacheGrowth,
        peakGrowth);
    RecordProperty("live_after_each_round", live.str());
    RecordProperty("heap_growth_bytes_last_rounds", std::to_string(heapGrowth));
    RecordProperty("render_cache_growth_bytes_last_rounds", std::to_string(cacheGrowth));
    RecordProperty("peak_rss_growth_kib_last_rounds", std::to_string(peakGrowth));
    EXPECT_LE(heapGrowth, static_cast<long long>(ALLOWED_GROWTH))
        << "over the last " << measured << " rounds the heap grew by " << heapGrowth
        << " bytes, the render caches by " << cacheGrowth;
#ifndef SOAK_UNDER_ASAN
    // The sanitizer keeps freed memory aside for a while, so only a plain build's peak is telling;
    // the allocator takes pages from the system and gives them back in steps of its own.
    EXPECT_LE(peakGrowth, 2048) << "the peak resident size grew by " << peakGrowth << " KiB";
#endif
}

}  // namespace
#endif
