#pragma once
// One spot of the picture: a clip whose timeline is its cleaning. Frame 1 is the untouched spot,
// the last frame the clean one. While a tool holds it the clip plays and reports its progress
// every frame; at the last frame it counts the cleaning, may reset itself, flashes and plays the
// cleaned sound. Made and owned by a CureModule, driven by tools through their events.
//
// Made in two steps (construct, then init) so that a subclass's init is the one that runs; use
// create().
#include <cstdint>
#include <memory>
#include <string>

#include "modules/cure/CureEvent.h"
#include "rt/clip.h"
#include "rt/event.h"
#include "rt/geometry.h"
#include "rt/timer.h"

class CureModule;

class CureItem : public rt::EventSource {
  public:
    static constexpr const char* PAIR_WITH_NOTHING_MESSAGE = "不可以为空";
    static constexpr const char* PAIRED_TWICE_MESSAGE = "You can not reset this value!";
    // The stay check of STOP_CLEAN_WHEN_STAY.
    static constexpr std::int64_t STAY_CHECK_MS = 500;
    static constexpr double STAY_DISTANCE = 5;

    static std::unique_ptr<CureItem> create(std::shared_ptr<rt::Clip> clip, int flags = 0);
    ~CureItem() override;

    rt::Clip* ui() const { return _ui.get(); }
    bool available() const { return _available; }
    void setAvailable(bool value);
    int propertyValue() const { return _propertyValue; }
    const std::string& status() const { return _status; }
    int cleanedTimes() const { return _cleanedTimes; }

    // Makes this spot the second stage of a pairing: it shows only once other is cleaned.
    void setAvailableAfter(CureItem* other);

    // Current frame / frame count; 1 for an unavailable spot.
    double cleanedProgress() const;
    // Back to "normal" on frame 1, stopped; the count stays.
    void reset();
    // Cleaned at least once and resting on frame 1 or the last frame (and not a shown second
    // stage of a pairing).
    bool cleaned() const;

  protected:
    CureItem(std::shared_ptr<rt::Clip> clip, int flags);

    virtual void init();
    virtual void dirtyCatchedHandler(CureEvent& event);
    virtual void dirtyReleasedHandler(CureEvent& event);
    virtual void dirtyCleaneddHandler(CureEvent& event);

    std::shared_ptr<rt::Clip> _ui;
    bool _available = true;
    int _propertyValue;
    std::string _status;
    int _cleanedTimes = 0;
    CureItem* _availableAfter = nullptr;

  private:
    friend class CureModule;

    void dependCureItemCleanedHandler(CureEvent& event);
    void selfCleanedHandler(CureEvent& event);
    void dirtyAimedHandler(CureEvent& event);
    void checkMovingHandler();
    void uiEnterFrameHandler(rt::Event& event);
    void uiLastFrameHandler();

    bool hasFlag(int flag) const { return (_propertyValue & flag) != 0; }
    void startTicks();
    void stopTicks();
    void pause();
    void resume();
    void stopStayCheck();
    rt::Point pointerPosition() const;

    // Non-owning: the module owns its spots.
    CureModule* _cureModule = nullptr;
    rt::TimerHandle checkMovingTimer;
    rt::Point currentStayPoint;
    // Set while the stay check holds the clip paused, so an auto-cleaning release can resume it.
    bool pausedByStay_ = false;
    // Progress ticks count from this frame of the loop on, never in the frame that starts them.
    bool ticking_ = false;
    std::int64_t ticksFrom_ = 0;
    rt::ListenerGuard uiListeners_;    // on the clip
    rt::ListenerGuard pairListeners_;  // on the first stage of a pairing
};
