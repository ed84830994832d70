#pragma once
// A fresh bridge on a manual clock for every test, with a recording host that is not yet in the
// slot. The loop ticks every 10 ms, so the bridge's 100 ms checks fall on ticks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/API.h"
#include "api/API_internal.h"
#include "api/HostSlot.h"
#include "host/RecordingHost.h"
#include "rt/event.h"
#include "rt/loop.h"
#include "rt/timer.h"

class BridgeTest : public ::testing::Test {
  protected:
    BridgeTest() {
        rt::setErrorSink([this](const std::string& where, const std::string& message) {
            errors.push_back(where + ": " + message);
        });
    }
    ~BridgeTest() override {
        API_internal::resetForTests();
        HostSlot::clear();
        rt::setErrorSink(nullptr);
    }

    // An observer that writes down every command name it hears.
    Callback recordingObserver(std::vector<std::string>& heard) {
        return Callback::make([&heard](const ValueList& args) { heard.push_back(args.at(0).asText()); });
    }

    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    rt::Loop loop{clock, 100};
    RecordingHost host;
    std::vector<std::string> errors;
};
