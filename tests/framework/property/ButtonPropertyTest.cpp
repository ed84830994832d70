/*
 * Drives the press, toggle, click-sound and music-switch behaviours with simulated pointer events
 * on a hand-moved clock, then compares sizes, frames, volumes and recorded sounds. Each test
 * attaches a behaviour to a box or clip through PropertyManager, sends presses and releases to the
 * stage, and advances the loop where a tween has to run, since no time passes by itself. The music
 * switches also share static mute state and a global volume, which the base fixture resets between
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BehaviourFixture.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/GameModuleBase.h"
#include "game/SoundControllerButtonProperty.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "property/core/ClickSoundProperty.h"
#include "property/core/ToggleButtonProperty.h"
#include "rt/clip.h"

namespace {

class ButtonBehaviourTest : public BehaviourTest {
  protected:
    // Covers (10..110, 10..60) on the stage by default, so (20, 20) hits it and (300, 400) misses
    // it. The behaviour is kept in a member for tests that read its fields.
    std::shared_ptr<rt::Sprite> attachButton(double w = 100, double h = 50) {
        auto element = box(w, h, 10, 10);
        button = std::make_shared<ButtonProperty>(soundNamed("tap"));
        PropertyManager::addProperty(element, button);
        element->on(rt::events::CLICK, [this](rt::Event&) { ++clicks; });
        return element;
    }
    std::shared_ptr<ButtonProperty> button;
    int clicks = 0;
};

TEST_F(ButtonBehaviourTest, PressShrinksAndAReleaseAnywhereSpringsBackWithTheSound) {
    auto element = attachButton();
    stage->pointerDown({20, 20});
    // The press tween is finished by 200 ms at 80% of the size: 100 x 50 becomes 80 x 40. The
    // sound waits for the release.
    loop.advance(200);
    EXPECT_DOUBLE_EQ(element->width(), 80);
    EXPECT_DOUBLE_EQ(element->height(), 40);
    EXPECT_TRUE(audio->plays.empty());

    stage->pointerUp({300, 400});  // outside the button
    EXPECT_EQ(playedNames(), std::vector<std::string>{"tap"});
    // Press and release had different targets, so there is no click. The button still has to hear
    // a release beyond its own area, or it would stay small.
    EXPECT_EQ(clicks, 0);
    loop.advance(300);
    EXPECT_DOUBLE_EQ(element->width(), 100);
    EXPECT_DOUBLE_EQ(element->height(), 50);

    // A tap on it: one more sound, and the owner's click.
    tap({20, 20});
    EXPECT_EQ(audio->plays.size(), 2u);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonBehaviourTest, ASecondPressShrinksFromTheSizeOfTheFirstPress) {
    auto element = attachButton();
    stage->pointerDown({20, 20});
    loop.advance(200);
    stage->pointerUp({20, 20});
    loop.advance(50);  // springing back, still below the full size
    EXPECT_GT(element->width(), 80);
    EXPECT_LT(element->width(), 100);
    // This press lands while the width is between 80 and 100. Taking that moment's width as the
    // full size would shrink too far: from 90, for instance, to 72 instead of 80.
    stage->pointerDown({20, 20});
    loop.advance(200);
    EXPECT_DOUBLE_EQ(element->width(), 80);
    EXPECT_DOUBLE_EQ(element->height(), 40);
}

TEST_F(ButtonBehaviourTest, LayoutAfterTheAttachIsWhatTheButtonReturnsTo) {
    auto element = attachButton();
    // The full size cannot be one stored at the attach, which would bring the element back to 100
    // instead of 200.
    element->setWidth(200);
    tap({20, 20});
    loop.advance(300);
    EXPECT_DOUBLE_EQ(element->width(), 200);
    EXPECT_DOUBLE_EQ(button->originalWidth, 200);
}

TEST_F(ButtonBehaviourTest, AReleaseDuringTheShrinkSpringsBackFromTheSizeReached) {
    auto element = attachButton();
    stage->pointerDown({20, 20});
    loop.advance(100);
    const double reached = element->width();
    EXPECT_GT(reached, 80);
    EXPECT_LT(reached, 100);
    stage->pointerUp({20, 20});
    // One 10 ms tick is enough to show a conflict: a press tween still running would take the
    // width below the value just read.
    loop.advance(10);
    EXPECT_GE(element->width(), reached);  // the shrink no longer pulls it down
    loop.advance(300);
    EXPECT_DOUBLE_EQ(element->width(), 100);
}

TEST_F(ButtonBehaviourTest, AfterADetachAPendingReleaseDoesNothing) {
    auto element = attachButton();
    stage->pointerDown({20, 20});
    // No tick has run since the press, so the whole shrink from 100 to 80 happens after the
    // detach. The removal ends the release handling but does not stop the tween.
    PropertyManager::removeProperty(element.get());
    stage->pointerUp({20, 20});
    EXPECT_TRUE(audio->plays.empty());
    loop.advance(300);
    EXPECT_DOUBLE_EQ(element->width(), 80);  // keeps the size it had; the press tween ran on
}

TEST_F(ButtonBehaviourTest, AButtonWithoutASoundStillWorks) {
    auto element = box(100, 50, 10, 10);
    auto silent = std::make_shared<ButtonProperty>();
    silent->clickSound = nullptr;
    PropertyManager::addProperty(element, silent);
    tap({20, 20});
    loop.advance(300);
    EXPECT_TRUE(audio->plays.empty());
    EXPECT_DOUBLE_EQ(element->width(), 100);
}

TEST_F(ButtonBehaviourTest, ToggleFlipsFramesAndReportsTheChangeElementFirst) {
    auto clip = clipOf(2, 40, 40, stage.get());
    auto toggle = std::make_shared<ToggleButtonProperty>(soundNamed("tap"));
    PropertyManager::addProperty(clip, toggle);
    EXPECT_EQ(clip->currentFrame(), 1);

    std::vector<std::string> order;
    clip->on(rt::events::CHANGE, [&](rt::Event& e) {
        order.push_back("element");
        EXPECT_FALSE(e.bubbles());
    });
    toggle->on(rt::events::CHANGE, [&](rt::Event&) {
        order.push_back("behaviour");
        // Holds for the later setToggled(false) too: setting the state from code raises both
        // change events but plays no sound, so the count stays at 1.
        EXPECT_EQ(audio->plays.size(), 1u);  // the click sound came first
    });
    tap({5, 5});
    EXPECT_TRUE(toggle->toggled());
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(order, (std::vector<std::string>{"element", "behaviour"}));

    order.clear();
    toggle->setToggled(true);  // the value it has: nothing
    EXPECT_TRUE(order.empty());
    toggle->setToggled(false);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(ButtonBehaviourTest, AToggleMadeSetShowsFrameTwoAtAttach) {
    auto clip = clipOf(2, 40, 40, stage.get());
    PropertyManager::addProperty(clip, std::make_shared<ToggleButtonProperty>(nullptr, true));
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(ButtonBehaviourTest, ClickSoundPlaysOnAReleaseOverItsElementOnly) {
    auto element = box(100, 50, 10, 10);
    PropertyManager::addProperty(element, std::make_shared<ClickSoundProperty>(soundNamed("ding")));

    stage->pointerDown({300, 300});  // began elsewhere
    stage->pointerUp({20, 20});
    EXPECT_EQ(playedNames(), std::vector<std::string>{"ding"});

    stage->pointerDown({20, 20});
    stage->pointerUp({300, 300});  // released elsewhere
    EXPECT_EQ(audio->plays.size(), 1u);
    loop.advance(300);
    EXPECT_DOUBLE_EQ(element->width(), 100);

    PropertyManager::removeProperty(element.get());
    tap({20, 20});
    EXPECT_EQ(audio->plays.size(), 1u);
}

// Works on two-frame clips where frame 1 means music on and frame 2 music off. The mute state and
// the list of attached switches are static, so a tap on one switch has to update the others.
class MusicSwitchTest : public BehaviourTest {
  protected:
    // Each switch covers 40 units from x, so 0 and 100 give areas that do not overlap: (5, 5) hits
    // the first and (105, 5) the second.
    std::shared_ptr<SoundControllerButtonProperty> attachSwitch(double x) {
        auto clip = clipOf(2, 40, 40, stage.get());
        clip->setX(x);
        auto musicSwitch = std::make_shared<SoundControllerButtonProperty>();
        PropertyManager::addProperty(clip, musicSwitch);
        return musicSwitch;
    }
    static int frameOf(const std::shared_ptr<SoundControllerButtonProperty>& s) {
        return s->ui()->as<rt::Clip>()->currentFrame();
    }
};

TEST_F(MusicSwitchTest, AnElementThatIsNotATwoFrameClipIsRefused) {
    std::vector<std::shared_ptr<rt::DisplayObject>> wrong = {box(40, 40), clipOf(1, 40, 40, stage.get()),
                                                             clipOf(3, 40, 40, stage.get())};
    for (auto& element : wrong) {
        auto musicSwitch = std::make_shared<SoundControllerButtonProperty>();
        try {
            PropertyManager::addProperty(element, musicSwitch);
            ADD_FAILURE() << "expected the switch to be refused";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "声音控制按钮必须是两帧的剪辑");
        }
        // Checked before the removal below, so the result comes from the refusal itself: a refused
        // switch must leave no entry in the shared list and no press listener on the element.
        EXPECT_TRUE(SoundControllerButtonProperty::ALL_PROPERTIES().empty());
        EXPECT_FALSE(element->hasListener(rt::events::PRESS));
        PropertyManager::removeProperty(element.get());
    }
    EXPECT_DOUBLE_EQ(GameBackgroundSoundManager::volume(), 1);
}

TEST_F(MusicSwitchTest, ATapSilencesEveryTrackAndSetsEverySwitch) {
    auto level = rt::make<GameModuleBase>("PV027_Pramvale_1");
    stage->addChild(level);
    level->setBackgroundSound(soundNamed("music"));
    auto track = GameBackgroundSoundManager::getCurrentBackgroundSound();
    ASSERT_NE(track, nullptr);

    auto first = attachSwitch(0);
    auto second = attachSwitch(100);
    EXPECT_EQ(SoundControllerButtonProperty::ALL_PROPERTIES().size(), 2u);

    tap({5, 5});
    EXPECT_TRUE(SoundControllerButtonProperty::mute());
    EXPECT_EQ(frameOf(first), 2);
    EXPECT_EQ(frameOf(second), 2);
    EXPECT_DOUBLE_EQ(GameBackgroundSoundManager::volume(), 0);
    EXPECT_DOUBLE_EQ(track->volume(), 0);
    // Muting turns the volume to 0 without stopping the track, so unmuting does not have to start
    // it again.
    EXPECT_TRUE(track->playing());
    // Effects still sound, at full volume, and the muted track goes on.
    auto other = box(40, 40, 200, 200);
    PropertyManager::addProperty(other, std::make_shared<ClickSoundProperty>(soundNamed("ding")));
    tap({210, 210});
    ASSERT_EQ(playedNames().back(), "ding");
    EXPECT_DOUBLE_EQ(audio->plays.back().volume, 1);
    EXPECT_TRUE(track->playing());

    tap({105, 5});  // the other switch turns it back on
    EXPECT_FALSE(SoundControllerButtonProperty::mute());
    EXPECT_EQ(frameOf(first), 1);
    EXPECT_EQ(frameOf(second), 1);
    EXPECT_DOUBLE_EQ(track->volume(), 1);
}

TEST_F(MusicSwitchTest, ASwitchAttachedWhileMutedShowsMusicOffAndMutesAgain) {
    auto first = attachSwitch(0);
    tap({5, 5});
    GameBackgroundSoundManager::setVolume(1);  // someone else turned it up meanwhile

    auto late = attachSwitch(100);
    // The new switch takes its state from the static mute flag, not from the volume, which was 1
    // just before the attach, and then sets the volume back to 0.
    EXPECT_EQ(frameOf(late), 2);
    EXPECT_TRUE(late->toggled());
    EXPECT_DOUBLE_EQ(GameBackgroundSoundManager::volume(), 0);

    // Detached switches leave the shared list; the others go on.
    PropertyManager::removeProperty(first);
    EXPECT_EQ(SoundControllerButtonProperty::ALL_PROPERTIES().size(), 1u);
    tap({105, 5});
    EXPECT_DOUBLE_EQ(GameBackgroundSoundManager::volume(), 1);
}

TEST_F(MusicSwitchTest, AnUnmutedAttachSetsTheVolumeToOne) {
    // A volume set by other code is not kept: an attach applies the mute state as either 0 or 1,
    // so 0.3 becomes 1.
    GameBackgroundSoundManager::setVolume(0.3);
    auto musicSwitch = attachSwitch(0);
    EXPECT_EQ(frameOf(musicSwitch), 1);
    EXPECT_DOUBLE_EQ(GameBackgroundSoundManager::volume(), 1);
}

}  // namespace
