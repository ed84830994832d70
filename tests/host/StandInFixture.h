#pragma once
// A stand-in host with the shipped settings and assets, its own files in a fresh folder, its
// overlay on a stage, and the bridge started on a manual clock (ticks every 10 ms).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ConfigData.h"
#include "api/API.h"
#include "api/API_internal.h"
#include "api/HostSlot.h"
#include "host/StandInHost.h"
#include "rt/event.h"
#include "rt/loop.h"
#include "rt/stage.h"
#include "support/TempFolder.h"

class StandInHostTest : public ::testing::Test {
  protected:
    StandInHostTest() {
        settings = HostSettings::load(shipped() / "settings.json");
        settings.assetsFolder = shipped() / "assets";
        settings.readyDelayMs = 0;
        settings.remoteConfigDelayMs = 0;
        rt::setErrorSink([this](const std::string& where, const std::string& message) {
            errors.push_back(where + ": " + message);
        });
    }
    ~StandInHostTest() override {
        ConfigData::releaseInstance();
        API_internal::resetForTests();
        host.reset();
        HostSlot::clear();
        rt::setErrorSink(nullptr);
    }

    static std::filesystem::path shipped() { return HOST_SOURCE_DIR; }

    // Makes the host, puts its overlay on the stage, and lets the slot be filled.
    void startHost() {
        host = std::make_unique<StandInHost>(settings, folder, stage->designWidth(), stage->designHeight());
        stage->addChild(host->overlay());
        host->start();
        loop.advance(10);
        ASSERT_TRUE(API::isReady());
    }

    // The centre of a named object inside the overlay, in stage coordinates.
    rt::Point centreOf(const std::string& name) {
        rt::DisplayObject* found = find(*host->overlay(), name);
        EXPECT_NE(found, nullptr) << name;
        return found ? found->stageBounds().center() : rt::Point{};
    }

    void tap(rt::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
    }

    std::vector<std::string> lines(const std::filesystem::path& file);

    test_support::TempFolder temp{"standin-host"};
    const std::filesystem::path& folder = temp.path();
    HostSettings settings;
    std::vector<std::string> errors;
    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    rt::Loop loop{clock, 100};
    std::shared_ptr<rt::Stage> stage = rt::make<rt::Stage>(375, 512);
    std::unique_ptr<StandInHost> host;

    static rt::DisplayObject* find(rt::Container& c, const std::string& name) {
        for (const auto& child : c.children()) {
            if (child->name() == name) return child.get();
            if (auto* inner = child->as<rt::Container>())
                if (auto* hit = find(*inner, name)) return hit;
        }
        return nullptr;
    }
};
