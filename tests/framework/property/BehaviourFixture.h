#pragma once
// A stage of 375 x 512 design units on a manual clock (ticks every 10 ms), sounds recorded
// instead of played, GameInfo pointing at the stage with equal stretch, and the run-wide state
// of the behaviours put back after every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/API_internal.h"
#include "api/HostSlot.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/SoundControllerButtonProperty.h"
#include "layout/GameInfo.h"
#include "property/PropertyManager.h"
#include "property/core/GetFreeProperty.h"
#include "rt/clip.h"
#include "rt/display.h"
#include "rt/event.h"
#include "rt/loop.h"
#include "rt/sound.h"
#include "rt/stage.h"

class BehaviourTest : public ::testing::Test {
  protected:
    BehaviourTest() {
        rt::setErrorSink([this](const std::string& where, const std::string& message) {
            errors.push_back(where + ": " + message);
        });
        rt::setAudio(audio);
        loop.setStage(stage.get());
        GameInfo::stage = stage.get();
        GameInfo::stageOriginalWidth = 375;
        GameInfo::stageOriginalHeight = 512;
        GameInfo::stageScaleX = 1;
        GameInfo::stageScaleY = 1;
    }
    ~BehaviourTest() override {
        // Handlers, tween callbacks and timers report what they raise instead of throwing.
        for (auto& error : errors) ADD_FAILURE() << "reported: " << error;
        stage->removeChildren();
        SoundControllerButtonProperty::resetForTests();
        GetFreeProperty::resetShownIdsForTests();
        API_internal::resetForTests();
        HostSlot::clear();
        GameBackgroundSoundManager::setVolume(1);
        GameInfo::stage = nullptr;
        GameInfo::stageScaleX = 1;
        GameInfo::stageScaleY = 1;
        rt::setAudio(std::make_shared<rt::RecordingAudio>());
        rt::setErrorSink(nullptr);
    }

    // A sprite that takes the pointer over a filled w x h box from its origin.
    std::shared_ptr<rt::Sprite> box(double w, double h, double x = 0, double y = 0,
                                    rt::Container* parent = nullptr) {
        auto sprite = rt::make<rt::Sprite>();
        auto fill = rt::make<rt::Shape>();
        fill->fillRect({0, 0, w, h}, 0x336699);
        sprite->addChild(fill);
        sprite->setPosition(x, y);
        (parent != nullptr ? parent : stage.get())->addChild(sprite);
        return sprite;
    }

    // A clip of n frames with a w x h box on every frame, stopped on frame 1.
    std::shared_ptr<rt::Clip> clipOf(int frames, double w = 40, double h = 40,
                                     rt::Container* parent = nullptr) {
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->frameCount = frames;
        rt::TimelineTrack track;
        track.name = "face";
        track.make = [w, h] {
            auto shape = rt::make<rt::Shape>();
            shape->fillRect({0, 0, w, h}, 0x884422);
            return shape;
        };
        track.spans.push_back({1, frames, {}, {}, false, rt::Ease::Linear});
        timeline->tracks.push_back(track);
        auto clip = rt::make<rt::Clip>(timeline);
        clip->gotoAndStop(1);
        if (parent != nullptr) parent->addChild(clip);
        return clip;
    }

    static std::shared_ptr<const rt::SoundData> soundNamed(const std::string& name) {
        auto sound = std::make_shared<rt::SoundData>();
        sound->name = name;
        sound->sampleRate = 1000;
        sound->channels = 1;
        sound->samples.assign(100, 0);  // 100 ms
        return sound;
    }

    std::vector<std::string> playedNames() const {
        std::vector<std::string> names;
        for (auto& play : audio->plays) names.push_back(play.name);
        return names;
    }

    // A full tap at a stage point.
    void tap(rt::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
    }

    std::shared_ptr<rt::ManualClock> clock = std::make_shared<rt::ManualClock>();
    rt::Loop loop{clock, 100};
    std::shared_ptr<rt::RecordingAudio> audio = std::make_shared<rt::RecordingAudio>();
    std::shared_ptr<rt::Stage> stage = rt::make<rt::Stage>(375, 512);
    std::vector<std::string> errors;
};
