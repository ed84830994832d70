#pragma once
// A fresh storage folder per test, IO pointed at it, the storage errors collected, and a loop on
// a manual clock for whatever the storage starts (the wipe warning's wait and the bridge).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/API_internal.h"
#include "api/HostSlot.h"
#include "data/IO.h"
#include "rt/event.h"
#include "rt/loop.h"
#include "support/TempFolder.h"

using TempFolder = test_support::TempFolder;

class StorageTest : public ::testing::Test {
  protected:
    StorageTest() {
        rt::setErrorSink([this](const std::string& where, const std::string& message) {
            errors.push_back(where + ": " + message);
        });
        useStorage();
    }
    ~StorageTest() override {
        // The bridge may have been started by a wipe; it polls on this test's loop.
        API_internal::resetForTests();
        HostSlot::clear();
        IO::configure({});
        IO::setDebugRun(false);
        rt::setErrorSink(nullptr);
    }

    // Points IO at the test's folder (closing whatever it had open).
    void useStorage(bool encrypted = true) {
        StorageSettings s;
        s.folder = folder.path();
        s.encryptedStore = encrypted;
        IO::configure(s);
    }

    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
    bool errorMentions(const std::string& word) const {
        for (const auto& e : errors)
            if (e.find(word) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    rt::Loop loop{clock, 100};
    TempFolder folder;
    std::vector<std::string> errors;
};
