#pragma once
// One care scene per test: a 375 x 512 stage on a manual clock (a frame every 10 ms) showing the
// care fixture (fixtures/care: picture at the origin, tray at (0, 400)), the shared art stand-in
// (fixtures/shared) as the framework pack, recorded sound, storage in a fresh folder, equal
// stretch (a tip marker of 80 points is 40 units), and a module space of its own for the test.
// Drags are scripted with the stage's pointer; every event the module passes on is logged.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SoundAssets.h"
#include "data/IO.h"
#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "modules/cure/CureEvent.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureModule.h"
#include "modules/cure/ToolItem.h"
#include "property/PropertyManager.h"
#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/loop.h"
#include "rt/sound.h"
#include "rt/stage.h"
#include "support/TempFolder.h"

inline std::filesystem::path careFixtures() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

class CareTest : public ::testing::Test {
  protected:
    CareTest() {
        rt::setErrorSink([this](const std::string& where, const std::string& message) {
            errors.push_back(where + ": " + message);
        });
        rt::setAudio(audio);
        loop.setStage(stage.get());
        GameInfo::stage = stage.get();
        GameInfo::stageOriginalWidth = 375;
        GameInfo::stageOriginalHeight = 512;
        GameInfo::screenWidth = 750;
        GameInfo::screenHeight = 1024;
        GameInfo::stageScaleX = 1;
        GameInfo::stageScaleY = 1;
        GameInfo::dpiScaleFactor = 1;
        StorageSettings settings;
        settings.folder = storage;
        settings.encryptedStore = false;
        IO::configure(settings);
        LibAssets::use(rt::ArtPack::fromDirectory((careFixtures() / "shared").string()));
        SoundAssets::resetForTests();

        scene = std::static_pointer_cast<rt::Container>(carePack->create("CareScene_C"));
        stage->addChild(scene);
        picture = scene->childAs<rt::Container>("picture");
        tray = scene->childAs<rt::Container>("tray");
        module = std::make_unique<CureModule>();
        for (const char* type :
             {CureEvent::DIRTY_AIMED, CureEvent::DIRTY_CATCHED, CureEvent::DIRTY_RELEASED,
              CureEvent::DIRTY_CLEANED, CureEvent::TOOL_STATUS_CHANGE, CureEvent::TOOL_CURRENT_DIRTY_CHANGE,
              CureEvent::TOOL_ALL_DIRTY_CLEANED, CureEvent::MODULE_ALL_DIRTY_CLEANED})
            module->on(type, [this](rt::Event& e) { log.push_back(describe(static_cast<CureEvent&>(e))); });
        module->on(CureEvent::DIRTY_CLEANING_PROGRESS, [this](rt::Event& e) {
            progress.push_back(static_cast<CureEvent&>(e).data().asNumber());
        });
        module->on(CureEvent::TOOL_CLEANING_PROGRESS, [this](rt::Event& e) {
            toolProgress.push_back(static_cast<CureEvent&>(e).data().asNumber());
        });
    }

    ~CareTest() override {
        module.reset();
        stage->removeChildren();
        space->end();
        LibAssets::use(nullptr);
        SoundAssets::resetForTests();
        IO::configure({});
        GameInfo::stage = nullptr;
        rt::setAudio(std::make_shared<rt::RecordingAudio>());
        rt::setErrorSink(nullptr);
    }

    // "type spot tool status", with the parts the event has.
    static std::string describe(const CureEvent& e) {
        std::string text = e.type();
        if (e.cureItem() != nullptr) text += " " + e.cureItem()->ui()->name();
        if (e.toolItem() != nullptr) text += " " + e.toolItem()->ui()->name();
        if (e.type() == CureEvent::TOOL_STATUS_CHANGE) text += " " + e.toolItem()->status();
        return text;
    }

    rt::Clip* spotArt(const std::string& name) const { return picture->childAs<rt::Clip>(name); }
    rt::Clip* toolArt(const std::string& name) const { return tray->childAs<rt::Clip>(name); }
    CureItem* addSpot(const std::string& name, int flags = 0) {
        return module->addCureItemUI(spotArt(name), flags);
    }
    ToolItem* addTool(const std::string& name, int flags = 0, const std::vector<std::string>& depends = {}) {
        return module->addToolItemUI(toolArt(name), flags, depends);
    }

    // Fresh clips of the fixture under any name: a two-frame spot in the picture, a brush in the tray.
    rt::Clip* namedSpot(const std::string& name) { return named("Spot2_C", name, picture); }
    rt::Clip* namedTool(const std::string& name) { return named("Brush_C", name, tray); }
    rt::Clip* named(const std::string& symbol, const std::string& name, rt::Container* parent) {
        auto clip = carePack->createClip(symbol);
        clip->setName(name);
        parent->addChild(clip);
        return clip.get();
    }

    // Picks the tool up at its origin (so its origin then follows the pointer exactly).
    void grab(const ToolItem* tool) { stage->pointerDown(tool->ui()->localToStage({0, 0})); }
    void moveTo(rt::Point p) { stage->pointerMove(p); }
    void release() { stage->pointerUp(stage->pointer()); }
    void frames(int n) { loop.advance(10 * n); }

    // The tip markers on the stage (the only circle tips there are).
    std::vector<rt::DisplayObject*> markers() const {
        std::vector<rt::DisplayObject*> found;
        for (auto& child : stage->children())
            if (child->as<rt::Clip>() != nullptr && child.get() != scene.get() && child->width() > 0 &&
                child->as<rt::Clip>()->totalFrames() == 2)
                found.push_back(child.get());
        return found;
    }
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (auto& play : audio->plays) names.push_back(play.name);
        return names;
    }
    // The log from the first entry equal to first on.
    std::vector<std::string> logFrom(const std::string& first) const {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i] == first) return {log.begin() + long(i), log.end()};
        return {};
    }
    static bool near(rt::Point a, rt::Point b) {
        return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
    }

    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    rt::Loop loop{clock, 100};
    std::shared_ptr<rt::RecordingAudio> audio = std::make_shared<rt::RecordingAudio>();
    std::shared_ptr<rt::Stage> stage = rt::make<rt::Stage>(375, 512);
    std::shared_ptr<rt::ArtPack> carePack = rt::ArtPack::fromDirectory((careFixtures() / "care").string());
    std::shared_ptr<ModuleSpace> space = ModuleSpace::create("CareTest", carePack);
    test_support::TempFolder storageFolder{"care-test"};
    const std::filesystem::path& storage = storageFolder.path();
    std::shared_ptr<rt::Container> scene;
    rt::Container* picture = nullptr;
    rt::Container* tray = nullptr;
    std::unique_ptr<CureModule> module;
    std::vector<std::string> log;
    std::vector<double> progress;
    std::vector<double> toolProgress;
    std::vector<std::string> errors;
};
