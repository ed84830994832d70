#pragma once
// One level per test, run headless: a 375 x 512 stage on a 750 x 1024 portrait screen at 30
// frames a second on a manual clock, recorded sound, the recording host in its slot, storage in
// a fresh folder, the framework's shared art, and a module space for the level with its pack
// (the stand-in art, or the level's own pack as built). Scenes and panels are made inside that
// space, as the level's document makes them; pointer input goes through the stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SoundAssets.h"
#include "StageFinger.h"
#include "api/API_internal.h"
#include "api/AdAPI.h"
#include "api/HostCommands.h"
#include "api/HostSlot.h"
#include "data/IO.h"
#include "design/Level.h"
#include "design/LevelContext.h"
#include "design/Musics.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/GameModuleBase.h"
#include "game/ModuleSpace.h"
#include "host/RecordingHost.h"
#include "layout/GameInfo.h"
#include "property/PropertyManager.h"
#include "property/core/GetFreeProperty.h"
#include "rt/art_pack.h"
#include "rt/headless.h"
#include "rt/sound.h"
#include "rt/system.h"
#include "support/ServiceReset.h"
#include "support/TempFolder.h"

namespace level_test {

inline std::string standInPack(int level = 1) {
    return std::string(GAME_TEST_PACKS_DIR) + "/level_stand_in_" + std::to_string(level) + ".pack";
}
inline std::string levelPack(int level = 1) {
    return std::string(GAME_SWFS_DIR) + "/PV027_Pramvale_" + std::to_string(level) + ".pack";
}

// Where a display object's origin, or the centre of its box, lies on the stage.
using scene_play::centreOf;
using scene_play::originOf;

// Named for the level tests, so that their leftovers tell whose they are.
class TempFolder : public test_support::TempFolder {
  public:
    TempFolder() : test_support::TempFolder("level-test") {}
};

}  // namespace level_test

class LevelTest : public ::testing::Test {
  protected:
    // debug: the game's debug mode (the app-wall button then never talks to the host).
    explicit LevelTest(bool debug = true) {
        rt::setErrorSink([this](const std::string& where, const std::string& message) {
            errors.push_back(where + ": " + message);
        });
        rt::SystemFacts facts;
        facts.osName = "linux 6.1";
        facts.fullScreenWidth = 750;
        facts.fullScreenHeight = 1024;
        facts.appDescriptor =
            "<application><id>test.level</id><aspectRatio>portrait</aspectRatio></application>";
        facts.storageFolder = storage.path().string();
        facts.debugStorageFolder = (storage.path() / "debug").string();
        rt::setSystemFacts(facts);
        StorageSettings settings;
        settings.folder = storage.path();
        settings.encryptedStore = false;
        IO::configure(settings);
        LibAssets::setPath(std::string(GAME_SWFS_DIR) + "/framework.pack");
        SoundAssets::resetForTests();
        host.install();
        GameInfo::init(game.stage(), 375, 512, debug);
    }

    ~LevelTest() override {
        for (auto& error : errors) ADD_FAILURE() << "reported: " << error;
        endLevel();
        // Closing pop-ups hold their pictures until their animations end; let them end while
        // the bridge is still this test's.
        game.advance(1000);
        game.stage().removeChildren();
        GetFreeProperty::resetShownIdsForTests();
        rt::SoundLibrary::instance().clear();
        test_support::resetGameServices();
        LibAssets::setPath("");
        SoundAssets::resetForTests();
        rt::setErrorSink(nullptr);
    }

    // The level's module space with its pack, as a load of the level makes it, and its five
    // effects registered, as the document does first.
    void loadLevel(const std::string& packPath, int level = 1) {
        auto pack = rt::ArtPack::open(packPath);
        space = ModuleSpace::create("PV027_Pramvale_" + std::to_string(level), pack);
        pramvale::Musics::of(*space).initMusics();
    }
    pramvale::LevelContext& context() { return pramvale::LevelContext::of(*space); }
    pramvale::Musics& musics() { return pramvale::Musics::of(*space); }

    // Makes a scene or panel as the level's code does, inside the level's space.
    template <class T>
    std::shared_ptr<T> make() {
        ModuleSpace::Scope scope(*space);
        return rt::make<T>();
    }

    // Unloads the level: nothing it started runs any more.
    void endLevel() {
        if (space) space->end();
    }

    void frames(int n = 1) { game.step(n); }
    void wait(std::int64_t ms) { game.advance(ms); }
    void press(rt::Point p) { game.press(p); }
    void move(rt::Point p) { game.move(p); }
    void release(rt::Point p) { game.release(p); }
    void tap(rt::Point p) {
        game.press(p);
        game.release(p);
    }
    void tapOn(const rt::DisplayObject& o) { tap(level_test::centreOf(o)); }
    // Presses at from, then moves to to in a few steps with a frame after each, holding on.
    void dragTo(rt::Point from, rt::Point to, int steps = 4) {
        game.press(from);
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            game.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            game.step();
        }
    }

    // The host commands of these kinds sent so far, in order.
    std::vector<std::string> commands(const std::vector<std::string>& kinds = {
                                          HostCommand::SHOW_SCENE_CHANGE_AD, HostCommand::SHOW_EMBED_UI_AD,
                                          HostCommand::SET_BANNER_AD_VISIBLE}) const {
        std::vector<std::string> out;
        for (auto& call : host.calls()) {
            if (std::find(kinds.begin(), kinds.end(), call.command) == kinds.end()) continue;
            std::string text = call.command;
            if (call.command == HostCommand::SET_BANNER_AD_VISIBLE) text += call.payload.debugText();
            out.push_back(text);
        }
        return out;
    }
    // The sounds played so far (recorded by name).
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (auto& p : const_cast<rt::Headless&>(game).audio().plays) out.push_back(p.name);
        return out;
    }
    std::size_t playCount(const std::string& name) const {
        auto names = played();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }

    level_test::TempFolder storage;
    rt::Headless game{
        {.designWidth = pramvale::Level::DESIGN_WIDTH, .designHeight = pramvale::Level::DESIGN_HEIGHT}};
    RecordingHost host;
    std::shared_ptr<ModuleSpace> space;
    std::vector<std::string> errors;
};
