// The shelf under the app-wall button: in scenes one and two the app-wall button hangs at the
// right edge under the home button, and the room's shelf holds a toy or a plant below it. On a
// phone and on a tablet the button lies clear of what stands on the shelf, so neither covers the
// other. Measured on the shipped art of every level, as each scene builds itself.
#include <memory>
#include <string>
#include <tuple>

#include "ScenePlay.h"
#include "design/PartOne.h"
#include "design/PartTwo.h"
#include "layout/GameInfo.h"
#include "modules/ad/AppStoreButton.h"
#include "rt/device.h"

namespace {

const rt::DisplayObject* findNamed(const rt::DisplayObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    if (const auto* c = root.as<rt::Container>())
        for (const auto& child : c->children())
            if (const auto* found = findNamed(*child, name)) return found;
    return nullptr;
}

const AppStoreButton* appWallOf(const rt::DisplayObject& root) {
    if (const auto* found = dynamic_cast<const AppStoreButton*>(&root)) return found;
    if (const auto* c = root.as<rt::Container>())
        for (const auto& child : c->children())
            if (const auto* found = appWallOf(*child)) return found;
    return nullptr;
}

bool overlap(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

struct Device {
    const char* name;
    rt::DeviceScreen screen;
};
const Device kDevices[] = {{"Phone", rt::PHONE_DEVICE}, {"Tablet", rt::TABLET_DEVICE}};

class ShelfDecorTest : public ScenePlayTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
  protected:
    ShelfDecorTest() {
        const rt::DeviceScreen& screen = kDevices[std::get<1>(GetParam())].screen;
        rt::SystemFacts facts = rt::systemFacts();
        facts.fullScreenWidth = screen.width;
        facts.fullScreenHeight = screen.height;
        facts.dpi = screen.dpi;
        rt::setSystemFacts(facts);
        GameInfo::reset();
        GameInfo::init(game.stage(), 375, 512, true);
        loadLevel(level_test::levelPack(level()), level());
    }
    int level() const { return std::get<0>(GetParam()); }

    // The scene's app-wall button and the named decoration of its room, as they lie once the
    // scene has settled, must not overlap.
    void expectClear(const rt::DisplayObject& root, const std::string& decoration) {
        const auto* appWall = appWallOf(root);
        ASSERT_NE(appWall, nullptr) << "no app-wall button";
        const auto* decor = findNamed(root, decoration);
        ASSERT_NE(decor, nullptr) << "no " << decoration << " in the room";
        const rt::Rect button = appWall->stageBounds(), thing = decor->stageBounds();
        EXPECT_GT(button.width, 0);
        EXPECT_FALSE(overlap(button, thing))
            << "level " << level() << ": the app-wall button (" << button.x << ", " << button.y << ", "
            << button.width << " x " << button.height << ") covers the " << decoration << " (" << thing.x
            << ", " << thing.y << ", " << thing.width << " x " << thing.height << ")";
    }
};

TEST_P(ShelfDecorTest, SceneOnesShelfToyLiesClearOfTheAppWallButton) {
    auto one = make<pramvale::PartOne>();
    game.stage().addChild(one);
    wait(3000);
    expectClear(*one, "shelfToy");
}

TEST_P(ShelfDecorTest, SceneTwosShelfPlantLiesClearOfTheAppWallButton) {
    std::shared_ptr<pramvale::PartTwo> two;
    {
        ModuleSpace::Scope scope(*space);
        two = pramvale::PartTwo::create();
    }
    game.stage().addChild(two);
    wait(3000);
    expectClear(*two, "shelfPlant");
}

INSTANTIATE_TEST_SUITE_P(EveryLevelOnEveryDevice, ShelfDecorTest,
                         ::testing::Combine(::testing::Range(1, 5), ::testing::Range(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& p) {
                             return "Level" + std::to_string(std::get<0>(p.param)) +
                                    kDevices[std::get<1>(p.param)].name;
                         });

}  // namespace
