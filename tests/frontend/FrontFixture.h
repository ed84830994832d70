#pragma once
// One headless game per test: a 375 x 512 stage on a 750 x 1024 portrait phone, a manual clock
// ticking every 10 ms unless a test asks for another frame rate, recorded sound, a recording
// host, storage in a fresh folder, and an application folder whose "swfs/" holds the built
// main-module and framework packs beside the stand-in level and mini-game modules (or the built
// ones, see useBuiltModules). Input goes only through the stage's pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrontTestModules.h"
#include "framework/data/StorageFixture.h"
#include "frontend/GameCore.h"
#include "host/RecordingHost.h"
#include "rt/headless.h"
#include "rt/system.h"
#include "utils/Value.h"

inline void PrintTo(const Value& value, std::ostream* os) {
    *os << value.debugText();
}

class FrontTest : public ::testing::Test {
  protected:
    static constexpr double W = 375;
    static constexpr double H = 512;

    // frameRate: frames a second of the manual clock (the window plays at 30).
    explicit FrontTest(double frameRate = 100);
    ~FrontTest() override;

    // The system facts of the test's device; call before launch() to change them.
    rt::SystemFacts facts;
    void applyFacts();

    // Puts the built level and mini-game modules in "swfs/" in place of the stand-ins.
    void useBuiltModules();

    // Makes the main module (release unless debug) and puts it on the stage.
    void launch(bool debug = false);

    // Time moves on by exactly ms.
    void wait(std::int64_t ms) { app.advance(ms); }
    // Press and release at the centre of the object's bounds on the stage.
    void tap(rt::DisplayObject* object);
    void tapAt(rt::Point p) { app.tap(p); }

    // The first object of this name under root (depth first, bottom child first); the stage
    // when root is none.
    rt::DisplayObject* find(const std::string& name, rt::DisplayObject* root = nullptr) const;
    template <class T>
    T* findAs(const std::string& name, rt::DisplayObject* root = nullptr) const {
        return dynamic_cast<T*>(find(name, root));
    }

    // The stack's elements, bottom first.
    std::vector<rt::DisplayObject*> stack() const;
    // The host commands so far in a short form: "ad", "banner(true)", "track(<key>)",
    // "toast(<text>)", or the command's name; the bridge's announcement and the app wall's data
    // polls are left out.
    std::vector<std::string> commands() const;
    // The commands since the last call of this (or of forgetCommands).
    std::vector<std::string> newCommands();
    void forgetCommands() { seen_ = host.calls().size(); }
    // The data of every "ulevelcomp_time" tracking record.
    std::vector<Value> levelTracks() const;

    // Steps of the player's road, by taps only. Each ends when what it started has settled.
    // Launch and start: the level-select screen is in place.
    void toLevelSelect();
    // Taps the level button and waits until the level shows (the slide and the 1000 ms wait).
    FrontTestLevel* enterLevel(int n);
    // The level being played, or null.
    FrontTestLevel* level() const;
    // Next in scenes one and two.
    void toSceneThree();
    // Taps the mini-game icon, waits for the mini game, taps win or close and waits until the
    // level is back.
    void playMiniGame(bool win);
    // Taps finish and waits until the end panel has grown in.
    void finishLevel();
    rt::DisplayObject* inLevel(const std::string& name) const;

    rt::Headless app{{.designWidth = GameCore::DESIGN_WIDTH, .designHeight = GameCore::DESIGN_HEIGHT}};
    rt::Stage& stage = app.stage();
    TempFolder storage;
    TempFolder application;
    RecordingHost host;
    std::vector<std::string> errors;
    std::shared_ptr<GameCore> game;

  private:
    std::size_t seen_ = 0;
};
