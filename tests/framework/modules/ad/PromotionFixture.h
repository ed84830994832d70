#pragma once
// A stage on a manual clock (a frame every 10 ms) with a recording host in its slot, a screen
// stretched unequally (x 2 across, x 3 down) at density 2, remote pictures answered by a stand-in
// source, and the browser replaced by a recorder.
//
// Stand-in pictures: "http://icons.test/<n>" is a picture <n> pixels wide and 8 high; any other
// address fails to load. Every address asked for is written down.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ConfigData.h"
#include "api/API_internal.h"
#include "api/HostCommands.h"
#include "api/HostSlot.h"
#include "data/IO.h"
#include "framework/data/StorageFixture.h"
#include "host/RecordingHost.h"
#include "layout/GameInfo.h"
#include "property/PropertyManager.h"
#include "rt/browser.h"
#include "rt/display.h"
#include "rt/loop.h"
#include "rt/picture_loader.h"
#include "rt/stage.h"
#include "rt/system.h"
#include "utils/CallLater.h"

class PromotionTest : public ::testing::Test {
  public:
    static constexpr const char* ICONS = "http://icons.test/";

  protected:
    PromotionTest() {
        rt::setErrorSink([this](const std::string& where, const std::string& message) {
            errors.push_back(where + ": " + message);
        });
        loop.setStage(stage.get());
        rt::setPictureSource([this](const std::string& address) -> std::shared_ptr<const rt::Image> {
            asked.push_back(address);
            if (address.rfind(ICONS, 0) != 0) return nullptr;
            const int w = std::stoi(address.substr(std::string(ICONS).size()));
            return std::make_shared<rt::Image>(w, 8, 0xff336699u);
        });
        rt::setBrowserOpener([this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        });
        useScreen(false);
        host.install();
    }

    ~PromotionTest() override {
        stage->removeChildren();
        CallLater::instance().clearCallLater();
        ConfigData::releaseInstance();
        API_internal::resetForTests();
        HostSlot::clear();
        GameInfo::reset();
        IO::configure({});
        IO::setDebugRun(false);
        rt::resetSystemFacts();
        rt::setPictureSource(nullptr);
        rt::setBrowserOpener(nullptr);
        rt::setErrorSink(nullptr);
    }

    // The layout facts of a 750 x 1536 screen at density 2 (a pad or a phone).
    static void useScreen(bool pad) {
        GameInfo::stageOriginalWidth = 375;
        GameInfo::stageOriginalHeight = 512;
        GameInfo::screenWidth = 750;
        GameInfo::screenHeight = 1536;
        GameInfo::stageScaleX = 2;
        GameInfo::stageScaleY = 3;
        GameInfo::dpiScaleFactor = 2;
        GameInfo::isPad = pad;
    }

    // A debug run, as a game started in debug mode has it (its stored data in a fresh folder).
    void startDebugRun() {
        rt::SystemFacts facts;
        facts.osName = "linux 6.1";
        facts.storageFolder = storage.path().string();
        facts.debugStorageFolder = (storage.path() / "debug").string();
        rt::setSystemFacts(facts);
        StorageSettings settings;
        settings.folder = storage.path();
        IO::configure(settings);
        GameInfo::init(*stage, 375, 512, true);
        useScreen(false);
    }

    // The commands the promotion buttons send (the debug run's own wipe warning left out).
    std::vector<std::string> promotionCommands() const {
        static const std::vector<std::string> ours = {
            HostCommand::GOOGLE_ANALYTICS,    HostCommand::HIDE_APP_STORE_LOGO,
            HostCommand::OPEN_APP_STORE,      HostCommand::GET_APP_STORE_DATA,
            HostCommand::SHOW_APP_STORE_LOGO, HostCommand::REMOTE_CONFIG_COMPLETE_CB};
        std::vector<std::string> out;
        for (const auto& c : host.commands())
            if (std::find(ours.begin(), ours.end(), c) != ours.end()) out.push_back(c);
        return out;
    }

    // The tracking keys sent so far, with their data.
    std::vector<std::pair<std::string, Value>> tracked() const {
        std::vector<std::pair<std::string, Value>> out;
        for (const auto& call : host.calls())
            if (call.command == HostCommand::GOOGLE_ANALYTICS) {
                EXPECT_EQ(call.payload.get("toVelkit"), Value(true));
                out.emplace_back(call.payload.get("key").asText(), call.payload.get("data"));
            }
        return out;
    }

    // The behaviours attached to an element, by kind.
    template <class T>
    static int behavioursOf(const rt::DisplayObject& element) {
        int n = 0;
        for (auto& p : PropertyManager::registered())
            if (p->ui().get() == &element && dynamic_cast<T*>(p.get())) ++n;
        return n;
    }

    void tap(rt::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
    }

    // Runs the loop to this time (ms since the test started).
    void runTo(std::int64_t ms) { loop.advance(ms - loop.now()); }

    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    rt::Loop loop{clock, 100};
    std::shared_ptr<rt::Stage> stage = rt::make<rt::Stage>(375, 512);
    RecordingHost host;
    TempFolder storage;
    std::vector<std::string> errors;
    std::vector<std::string> asked;
    std::vector<std::vector<std::string>> opened;
};
