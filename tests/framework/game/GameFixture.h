#pragma once
// One headless game per test: a manual clock ticking every 10 ms, a 375 x 512 stage on a
// 750 x 1024 portrait screen, recorded sound, a recording host already in its slot, storage in
// a fresh folder, and the test modules' packs as the application's "swfs/".
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestModules.h"
#include "api/API_internal.h"
#include "api/HostSlot.h"
#include "data/IO.h"
#include "framework/data/StorageFixture.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/GameModuleBase.h"
#include "game/LoaderModule.h"
#include "game/ModuleLoader.h"
#include "host/RecordingHost.h"
#include "layout/GameInfo.h"
#include "rt/loop.h"
#include "rt/sound.h"
#include "rt/stage.h"
#include "rt/system.h"
#include "support/ServiceReset.h"
#include "support/SilentTrack.h"

// Readable values in test failures.
inline void PrintTo(const Value& value, std::ostream* os) {
    *os << value.debugText();
}

inline std::filesystem::path gameFixtures() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

// The application folder of a test: the fixture packs as "swfs/", with their tracks written in.
inline void makeApplicationFolder(const std::filesystem::path& folder) {
    std::filesystem::copy(gameFixtures() / "swfs", folder / "swfs", std::filesystem::copy_options::recursive);
    for (const char* track : {"test_level/TestLevel_bg.wav", "test_mini/TestMini_bg.wav"}) {
        std::ofstream(folder / "swfs" / track, std::ios::binary) << test_support::silentWav();
    }
}

class GameTest : public ::testing::Test {
  protected:
    static constexpr const char* LEVEL_1 = "level_1";
    static constexpr const char* LEVEL_2 = "level_2";
    static constexpr const char* LEVEL_PACK = "test_level";
    static constexpr const char* MINI_PACK = "test_mini";
    static constexpr double W = 375;

    GameTest() {
        rt::setErrorSink([this](const std::string& where, const std::string& message) {
            errors.push_back(where + ": " + message);
        });
        rt::SystemFacts facts;
        facts.osName = "linux 6.1";
        facts.fullScreenWidth = 750;
        facts.fullScreenHeight = 1024;
        facts.appDescriptor =
            "<application><id>test.game</id><aspectRatio>portrait</aspectRatio></application>";
        makeApplicationFolder(application.path());
        facts.applicationFolder = application.path().string();
        facts.storageFolder = storage.path().string();
        facts.debugStorageFolder = (storage.path() / "debug").string();
        rt::setSystemFacts(facts);
        StorageSettings settings;
        settings.folder = storage.path();
        IO::configure(settings);
        rt::setAudio(audio);
        ModuleFiles::frameworkPackName = "test_framework";
        moduleLog() = ModuleLog{};
        host.install();
        loop.setStage(stage.get());
    }

    ~GameTest() override {
        if (main) main->removeFromParent();
        main.reset();
        test_support::resetGameServices();
        rt::setAudio(nullptr);
        ModuleFiles::frameworkPackName = shippedFrameworkPack;
        rt::setErrorSink(nullptr);
    }

    // GameInfo for a release run (or a debug one), then the main module on the stage with two
    // levels and the mini game registered.
    void startGame(bool debug = false) {
        GameInfo::init(*stage, 375, 512, debug);
        main = rt::make<TestMain>();
        stage->addChild(main);
        level1 = rt::make<LevelModule>(LEVEL_1, LEVEL_PACK, TestLevel::CLASS_NAME);
        level2 = rt::make<LevelModule>(LEVEL_2, LEVEL_PACK, TestLevel::CLASS_NAME);
        mini = rt::make<SmartGameModule>(TestLevel::SMART_GAME_ID, MINI_PACK, TestMini::CLASS_NAME);
        main->addLevel(level1);
        main->addLevel(level2);
        main->addSmartGame(mini);
        startScreen = rt::make<rt::Sprite>();
        selectScreen = rt::make<rt::Sprite>();
    }

    // Start screen, then level select (its slide finished).
    void toLevelSelect() {
        main->push(startScreen);
        main->push(selectScreen);
        loop.advance(400);
    }

    // Enters the level and waits until it shows (1000 ms wait, the read on the next turn).
    TestLevel* enterAndShow(const std::string& id) {
        main->enterLevel(id);
        loop.advance(1010);
        return levelDoc(*main->getLevel(id));
    }

    static TestLevel* levelDoc(LevelModule& loader) { return dynamic_cast<TestLevel*>(loader.content()); }
    TestMini* miniDoc() const { return dynamic_cast<TestMini*>(mini->content()); }

    // The element of each stack entry, bottom first.
    std::vector<rt::DisplayObject*> stack() const {
        std::vector<rt::DisplayObject*> out;
        for (int i = 0; i < main->stackLength(); ++i) out.push_back(main->stackElement(i));
        return out;
    }

    // The host commands sent so far, without the bridge's own announcement.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (auto& c : host.commands())
            if (c != "TALLOMIR_API_INIT") out.push_back(c);
        return out;
    }
    std::vector<Value> payloadsOf(const std::string& command) const {
        std::vector<Value> out;
        for (auto& c : host.calls())
            if (c.command == command) out.push_back(c.payload);
        return out;
    }
    std::vector<std::string> playedTracks() const {
        std::vector<std::string> out;
        for (auto& p : audio->plays) out.push_back(p.name);
        return out;
    }

    const std::string shippedFrameworkPack = ModuleFiles::frameworkPackName;
    TempFolder storage;
    TempFolder application;
    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    rt::Loop loop{clock, 100};
    std::shared_ptr<rt::Stage> stage = rt::make<rt::Stage>(375, 512);
    std::shared_ptr<rt::RecordingAudio> audio = std::make_shared<rt::RecordingAudio>();
    RecordingHost host;
    std::vector<std::string> errors;

    std::shared_ptr<TestMain> main;
    std::shared_ptr<LevelModule> level1, level2;
    std::shared_ptr<SmartGameModule> mini;
    std::shared_ptr<rt::Sprite> startScreen, selectScreen;
};
