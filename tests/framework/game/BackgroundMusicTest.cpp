// The background-track stack: only the top track plays, each change stops every sound, and a
// module's track is stacked exactly while the module is on the stage.
#include <gtest/gtest.h>

#include <climits>

#include "GameFixture.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/GameModuleBase.h"

namespace {

SoundPtr track(const std::string& name) {
    auto s = std::make_shared<rt::SoundData>();
    s->name = name;
    s->samples.assign(44100 * 2 * 60, 0);  // a minute: long enough never to end by itself here
    return s;
}

// Adds only a default id, so the tests see the base class's own behaviour.
class Module : public GameModuleBase {
  public:
    explicit Module(std::string id = "M") : GameModuleBase(std::move(id)) {}
};

class BackgroundMusicTest : public GameTest {
  protected:
    // The tests call this instead of startGame, so there is no main module and each test puts its
    // own modules on the stage.
    BackgroundMusicTest() { GameInfo::init(*stage, 375, 512, false); }
    // Call it only once something has played, since back() on an empty list is undefined.
    const rt::RecordingAudio::Play& lastPlay() const { return audio->plays.back(); }
};

TEST_F(BackgroundMusicTest, TrackSetOffStagePlaysFromArrivalAtFullVolume) {
    auto m = rt::make<Module>();
    // Off the stage the track is only remembered. The 0.5 given here has no effect later: arrival
    // starts the track at 1.
    m->setBackgroundSound(track("a"), 0.5);
    EXPECT_TRUE(audio->plays.empty());
    stage->addChild(m);
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(lastPlay().name, "a");
    EXPECT_EQ(lastPlay().loops, INT_MAX);
    EXPECT_EQ(lastPlay().volume, 1);
}

TEST_F(BackgroundMusicTest, TrackSetOnStagePlaysAtItsVolumeUntilTheModuleComesBack) {
    auto m = rt::make<Module>();
    stage->addChild(m);
    // On the stage the track starts at once, and here the 0.5 counts. Coming back is an ordinary
    // arrival, so the volume is 1 again.
    m->setBackgroundSound(track("a"), 0.5);
    EXPECT_EQ(lastPlay().volume, 0.5);
    m->removeFromParent();
    EXPECT_TRUE(audio->playingNames().empty());
    stage->addChild(m);
    EXPECT_EQ(lastPlay().volume, 1);
    // A module takes one track for good. The inner catch checks the message and rethrows, so that
    // EXPECT_THROW can still check the type; the refused call must leave "a" playing.
    EXPECT_THROW(
        {
            try {
                m->setBackgroundSound(track("b"));
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "Has set the background sound!");
                throw;
            }
        },
        std::logic_error);
    EXPECT_EQ(audio->playingNames(), std::vector<std::string>{"a"});
}

TEST_F(BackgroundMusicTest, TopTrackPlaysAndTheOneBelowRestartsWhenItLeaves) {
    auto level = rt::make<Module>("L");
    auto game = rt::make<Module>("G");
    level->setBackgroundSound(track("level"));
    game->setBackgroundSound(track("mini"));
    stage->addChild(level);
    stage->addChild(game);
    EXPECT_EQ(audio->playingNames(), std::vector<std::string>{"mini"});
    // Stacking the two tracks may already have stopped sounds, so only the difference from here on
    // is compared.
    const int stopsBefore = audio->stopAllCount;
    game->removeFromParent();
    EXPECT_EQ(audio->playingNames(), std::vector<std::string>{"level"});
    // The second "level" entry shows that the lower track is played anew when it returns to the
    // top.
    EXPECT_EQ(playedTracks(), (std::vector<std::string>{"level", "mini", "level"}));
    EXPECT_EQ(audio->stopAllCount, stopsBefore + 1);  // the change of track stopped every sound
}

TEST_F(BackgroundMusicTest, LeavingWhileNotOnTopChangesNothing) {
    auto below = rt::make<Module>("L");
    auto top = rt::make<Module>("G");
    below->setBackgroundSound(track("below"));
    top->setBackgroundSound(track("top"));
    stage->addChild(below);
    stage->addChild(top);
    // Only the top entry can be taken off, so "below" outlives its module's stay: the stack
    // remains below, top. When "top" goes, "below" plays although its module is no longer on the
    // stage.
    below->removeFromParent();
    EXPECT_EQ(audio->playingNames(), std::vector<std::string>{"top"});
    // "below" is still stacked: it starts again when "top" leaves.
    top->removeFromParent();
    EXPECT_EQ(audio->playingNames(), std::vector<std::string>{"below"});
}

TEST_F(BackgroundMusicTest, GlobalVolumeSilencesLaterTracksAndReachesThePlayingOne) {
    GameBackgroundSoundManager::setVolume(0);
    auto m = rt::make<Module>();
    m->setBackgroundSound(track("a"));
    stage->addChild(m);
    EXPECT_EQ(lastPlay().volume, 0);
    GameBackgroundSoundManager::setVolume(1);
    // Read from the manager's current sound, because the change must reach a track that started at
    // volume 0.
    EXPECT_EQ(GameBackgroundSoundManager::getCurrentBackgroundSound()->volume(), 1);
}

// Covers both orders, an arrival before a track is set and one after. With a plain Module the
// second arrival would start the track; with MainBase nothing plays.
TEST_F(BackgroundMusicTest, TheRootModuleNeverHearsArrivals) {
    auto root = rt::make<MainBase>();
    stage->addChild(root);
    root->removeFromParent();
    root->setBackgroundSound(track("main"));
    stage->addChild(root);
    EXPECT_TRUE(audio->plays.empty());
}

}  // namespace
