#include <gtest/gtest.h>

#include <memory>

#include "BehaviourFixture.h"
#include "GlobalEventDispacher.h"
#include "property/PropertyManager.h"
#include "property/effect/BreatheProperty.h"
#include "property/utils/ExcludeSnapshotProperty.h"
#include "rt/tween.h"

namespace {

using EffectTest = BehaviourTest;

TEST_F(EffectTest, OneBreathShrinksByTheFactorAndComesBack) {
    auto element = box(40, 40, 100, 100);
    PropertyManager::addProperty(element, std::make_shared<BreatheProperty>());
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
    bus.removeListener(GlobalEventDispacher::START_STAGE_SNAPSHOT, key);
}

TEST_F(EffectTest, SnapshotExclusionEndsWhenTheElementLeavesTheStage) {
    auto& bus = GlobalEventDispacher::instance();
    auto parent = box(100, 100);
    auto button = box(40, 40, 0, 0, parent.get());
    auto exclusion = std::make_shared<ExcludeSnapshotProperty>();
    PropertyManager::addProperty(button, exclusion);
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
    EXPECT_NE(early->ui(), nullptr);
    later->removeFromParent();
    EXPECT_EQ(early->ui(), nullptr);
}

}  // namespace
