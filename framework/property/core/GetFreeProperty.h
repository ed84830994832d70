#pragma once
// A watch-an-ad badge on an item. The first press on the item is stopped before any other
// listener hears it (a release or click is stopped only when its press was): it asks the host for an embedded
// advertisement (no minimum interval), hides the badge and ends the behaviour, so the item works normally
// from then on. The behaviour also ends itself, hiding the badge, when advertising is off (at attach, or on
// the "TALLOMIR_NO_MORE_ADS" command whenever it is issued) and when its badge id was used before in this
// run.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "property/inner/PropertyBase.h"
#include "rt/display.h"
#include "utils/Value.h"

class GetFreeProperty : public PropertyBase {
  public:
    // Above every other listener on the same object.
    static constexpr int LISTENER_PRIORITY = INT_MAX;

    // A container badge and its children stop taking the pointer, so that a press on the badge
    // lands on the item beneath it. An empty id means no id.
    explicit GetFreeProperty(std::shared_ptr<rt::DisplayObject> getFreeUI = nullptr, std::string id = "",
                             bool interceptStage = false, bool oneTime = false);
    ~GetFreeProperty() override;

    // Tests only: the badge ids used so far in this run are forgotten, as at a new start.
    static void resetShownIdsForTests();

  protected:
    void init() override;
    // What one use of the badge does.
    virtual void doGetFreeAction();
    void dispose() override;

    std::shared_ptr<rt::DisplayObject> getFreeUI;
    std::string id;
    bool oneTime;

  private:
    static std::vector<std::string>& hasShownAdIDs();
    void onPointer(rt::Event& event);
    void onCommand(const std::string& command);
    void setBadgeVisible(bool visible);
    rt::EventSource* pointerSource() const;
    void removeObserver();

    bool interceptStage;
    std::vector<std::string> oneTimeDoneEvents;
    // The press (then the release) of the tap under way was stopped here, so its release (then
    // its click) is the badge's too.
    bool pressTaken_ = false;
    bool releaseTaken_ = false;
    // Where the three pointer listeners sit (the element, or the stage).
    rt::EventSource* listenedSource_ = nullptr;
    std::weak_ptr<const void> listenedSourceLife_;
    Callback observer_;
    bool observing_ = false;
};
