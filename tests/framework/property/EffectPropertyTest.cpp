/*
 * Checks the flash, breathing and snapshot-exclusion behaviours by stepping the clock by hand or
 * sending events on the global bus. The flash tests swap the shared art pack for one written to a
 * temporary folder, so the flash clip's size and frame count are known. Several tests also check
 * when a behaviour detaches itself, which shows as a null ui() and an empty PropertyManager.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "BehaviourFixture.h"
#include "FrameworkArt.h"
#include "GlobalEventDispacher.h"
#include "SoundAssets.h"
#include "layout/LayoutUtils.h"
#include "property/PropertyManager.h"
#include "property/effect/BreatheProperty.h"
#include "property/effect/FlashEffectProperty.h"
#include "property/utils/ExcludeSnapshotProperty.h"
#include "rt/tween.h"

namespace {

using EffectTest = BehaviourTest;

// The shared pack replaced by one whose flash clip is a 40 x 40 box centred on its origin,
// shown for the given number of frames.
class FlashTest : public BehaviourTest {
  protected:
    explicit FlashTest(int frames = 3) {
        // The process id keeps test programs that run side by side (ctest -j) out of each other's
        // folders: the same fixture address comes up in every one of them.
        folder =
            std::filesystem::temp_directory_path() / ("flash_pack_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the pack is read from the folder.
        std::ofstream(folder / "library.json")
            << R"({"format": 1, "symbols": {")" << framework_art::kFlashEffect
            << R"(": {"kind": "clip", "frames": )" << frames
            << R"(, "layers": [{"name": "glow", "marker": true, "box": [-20, -20, 40, 40]}]}}})";
        LibAssets::use(rt::ArtPack::fromDirectory(folder.string()));
    }
    ~FlashTest() override {
        // The pack is shared by the whole process, so it has to be let go here or later tests
        // would go on using it.
        LibAssets::use(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::shared_ptr<FlashEffectProperty> flashOn(const std::shared_ptr<rt::DisplayObject>& element,
                                                 std::optional<double> scale = std::nullopt) {
        auto flash = std::make_shared<FlashEffectProperty>(scale);
        PropertyManager::addProperty(element, flash);
        return flash;
    }
    std::filesystem::path folder;
};

// TEST_F builds its fixture without arguments, so another frame count needs a class of its own.
class OneFrameFlashTest : public FlashTest {
  protected:
    OneFrameFlashTest() : FlashTest(1) {}
};

TEST_F(FlashTest, TheFlashIsCentredAndFittedOnTopAndPlaysOnceThroughItsFrames) {
    auto element = box(100, 50, 100, 100);
    auto flash = flashOn(element);
    auto clip = flash->effect;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(stage->childAt(stage->numChildren() - 1), clip.get());
    // The element's centre: 100 + 100 / 2 = 150 and 100 + 50 / 2 = 125. The pack's box is centred
    // on the clip's origin, so that is where the origin goes.
    EXPECT_DOUBLE_EQ(clip->x(), 150);
    EXPECT_DOUBLE_EQ(clip->y(), 125);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 1.5);  // 1.2 x min(100 / 40, 50 / 40)
    EXPECT_DOUBLE_EQ(clip->scaleY(), 1.5);
    EXPECT_EQ(clip->currentFrame(), 1);

    int presses = 0;
    element->on(rt::events::PRESS, [&](rt::Event&) { ++presses; });
    tap({150, 125});  // the flash never takes a tap
    EXPECT_EQ(presses, 1);

    loop.step();
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->onStage());
    // This step reaches frame 3, the last, and takes the clip off at once; the flash then detaches
    // itself and leaves the element on the stage.
    loop.step();
    EXPECT_FALSE(clip->onStage());
    EXPECT_EQ(flash->effect, nullptr);
    EXPECT_EQ(flash->ui(), nullptr);
    EXPECT_EQ(PropertyManager::size(), 0u);
    EXPECT_TRUE(element->onStage());
}

TEST_F(FlashTest, AGivenScaleIgnoresTheElementAndTheStretchIsCorrected) {
    GameInfo::stageScaleX = 2;
    GameInfo::stageScaleY = 1;
    auto flash = flashOn(box(100, 50, 100, 100), 2.0);
    EXPECT_DOUBLE_EQ(flash->effect->scaleX(), 1.0);  // 2, halved across for the wider stretch
    EXPECT_DOUBLE_EQ(flash->effect->scaleY(), 2.0);
}

TEST_F(FlashTest, OffTheStageNothingShowsAndTheFlashStaysAttached) {
    auto element = rt::make<rt::Sprite>();
    auto flash = flashOn(element);
    EXPECT_EQ(flash->effect, nullptr);
    loop.advance(500);
    EXPECT_EQ(PropertyManager::registered().size(), 1u);
    EXPECT_EQ(flash->ui(), element);
}

TEST_F(FlashTest, AnElementDestroyedMidFlashTakesTheFlashAlong) {
    // Weak, so the test itself does not keep the clip alive. The element has to die at the end of
    // the inner block, which only works if neither the manager nor the flash owns it.
    std::weak_ptr<rt::Clip> clip;
    {
        auto element = box(100, 50, 100, 100);
        clip = flashOn(element)->effect;
        element->removeFromParent();
    }
    EXPECT_TRUE(clip.expired());
    EXPECT_EQ(stage->numChildren(), 0u);
    // A frame handler left behind would run now, and an error it reported would fail the test in
    // the base fixture.
    loop.advance(100);
}

TEST_F(OneFrameFlashTest, AOneFrameFlashGoesAtItsFirstFrameEvent) {
    auto flash = flashOn(box(100, 50));
    auto clip = flash->effect;
    ASSERT_NE(clip, nullptr);
    loop.step();
    EXPECT_FALSE(clip->onStage());
    EXPECT_EQ(flash->ui(), nullptr);
}

TEST_F(EffectTest, OneBreathShrinksByTheFactorAndComesBack) {
    auto element = box(40, 40, 100, 100);
    PropertyManager::addProperty(element, std::make_shared<BreatheProperty>());
    // The scale reaches 1 / 1.1, about 0.909, at 1200 ms and is back at 1 by 2700 ms. So 5400 ms
    // is the end of the second breath and 6600 ms the bottom of the third.
    loop.advance(1200);
    EXPECT_NEAR(element->scaleX(), 1 / 1.1, 1e-9);
    EXPECT_NEAR(element->scaleY(), 1 / 1.1, 1e-9);
    loop.advance(1500);
    EXPECT_NEAR(element->scaleX(), 1, 1e-9);
    loop.advance(2700);  // and again
    EXPECT_NEAR(element->scaleX(), 1, 1e-9);
    loop.advance(1200);
    EXPECT_NEAR(element->scaleX(), 1 / 1.1, 1e-9);
}

TEST_F(EffectTest, DetachingTheBreathLeavesTheScaleOfThatMomentAndStopsOtherTweens) {
    auto element = box(40, 40, 100, 100);
    PropertyManager::addProperty(element, std::make_shared<BreatheProperty>(1.5));
    // This tween is not the behaviour's own, yet the detach stops it too: code that removes the
    // breath also cuts short other tweens of the element.
    rt::tweenTo(*element, 2.0, {{rt::Prop::Alpha, 0}});
    loop.advance(600);
    const double scale = element->scaleX();
    const double alpha = element->alpha();
    EXPECT_LT(scale, 1);
    EXPECT_GT(scale, 1 / 1.5);
    PropertyManager::removeProperty(element.get());
    loop.advance(3000);
    EXPECT_DOUBLE_EQ(element->scaleX(), scale);
    EXPECT_DOUBLE_EQ(element->alpha(), alpha);
}

TEST_F(EffectTest, SnapshotExclusionHidesOnlyDuringTheSnapshot) {
    auto& bus = GlobalEventDispacher::instance();
    auto shown = box(40, 40);
    auto hidden = box(40, 40, 50, 0);
    // Invisible before the snapshot, so the end of the snapshot must not switch it on: the earlier
    // visibility has to be restored, not simply set to true.
    hidden->setVisible(false);
    PropertyManager::addProperty(shown, std::make_shared<ExcludeSnapshotProperty>());
    PropertyManager::addProperty(hidden, std::make_shared<ExcludeSnapshotProperty>());

    bool shownDuring = true;
    auto key = bus.on(GlobalEventDispacher::START_STAGE_SNAPSHOT,
                      [&](rt::Event&) { shownDuring = shown->visible(); });
    bus.dispatch(GlobalEventDispacher::START_STAGE_SNAPSHOT);
    EXPECT_FALSE(shown->visible());
    EXPECT_FALSE(shownDuring);
    bus.dispatch(GlobalEventDispacher::END_STAGE_SNAPSHOT);
    EXPECT_TRUE(shown->visible());
    EXPECT_FALSE(hidden->visible());
    // The bus outlives the test and the listener refers to local variables, so leaving it there
    // would let a later dispatch use dead references.
    bus.removeListener(GlobalEventDispacher::START_STAGE_SNAPSHOT, key);
}

TEST_F(EffectTest, SnapshotExclusionEndsWhenTheElementLeavesTheStage) {
    auto& bus = GlobalEventDispacher::instance();
    auto parent = box(100, 100);
    auto button = box(40, 40, 0, 0, parent.get());
    auto exclusion = std::make_shared<ExcludeSnapshotProperty>();
    PropertyManager::addProperty(button, exclusion);
    // The button keeps its own parent here; leaving the stage through an ancestor counts just the
    // same.
    parent->removeFromParent();  // an ancestor leaves
    EXPECT_EQ(exclusion->ui(), nullptr);
    EXPECT_EQ(PropertyManager::size(), 0u);
    bus.dispatch(GlobalEventDispacher::START_STAGE_SNAPSHOT);
    EXPECT_TRUE(button->visible());
    bus.dispatch(GlobalEventDispacher::END_STAGE_SNAPSHOT);

    // Attached before the element is on the stage: works at once, ends after it has been on it.
    auto later = rt::make<rt::Sprite>();
    auto early = std::make_shared<ExcludeSnapshotProperty>();
    PropertyManager::addProperty(later, early);
    bus.dispatch(GlobalEventDispacher::START_STAGE_SNAPSHOT);
    EXPECT_FALSE(later->visible());
    bus.dispatch(GlobalEventDispacher::END_STAGE_SNAPSHOT);
    stage->addChild(later);
    // Reaching the stage does not end the exclusion; only the departure that follows does.
    EXPECT_NE(early->ui(), nullptr);
    later->removeFromParent();
    EXPECT_EQ(early->ui(), nullptr);
}

}  // namespace
