#pragma once
// A tool of a tray that the child drags over the picture. It makes its art draggable (back home
// at every release) and, every frame of a drag, catches the first spot it serves that it
// touches; flags decide what it does on a catch and when a spot it caught is cleaned. It
// reports its status, its current spot, its mean progress and, once all its spots have been
// cleaned, that it is done, which frees the tools waiting for it. Owned by a CureModule.
//
// Made in two steps (construct, then init) so that a subclass's init is the one that runs; use
// create().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/cure/CureEvent.h"
#include "rt/display.h"
#include "rt/event.h"

class CureItem;
class CureModule;
class DragableProperty;

class ToolItem : public rt::EventSource {
  public:
    // The tip marker's side in device points, and how long a drag waits before showing it.
    static constexpr double TIP_SIZE_POINTS = 80;
    static constexpr int TIP_DELAY_MS = 300;
    static constexpr double ZOOM_OUT_SECONDS = 0.5;
    static constexpr double FADE_IN_SECONDS = 0.3;
    static constexpr const char* HIT_AREA_NAME = "hit_mc";

    static std::unique_ptr<ToolItem> create(std::shared_ptr<rt::Container> container, int flags = 0);
    ~ToolItem() override;

    rt::Container* ui() const { return _ui.get(); }
    int propertyValue() const { return _propertyValue; }
    // true turns an unavailable tool normal, false a normal tool unavailable; nothing else.
    void setAvailable(bool flag);
    const std::string& status() const { return _status; }
    CureItem* currentCureItem() const { return _currentCureItem; }

    // The spots the tool serves, in order; none until the module first links it.
    const std::vector<CureItem*>* targetCureItems() const {
        return _targetCureItems ? &*_targetCureItems : nullptr;
    }
    void setTargetCureItems(std::vector<CureItem*> items);
    // The tools that must be done before this one is available; none until given some.
    const std::vector<ToolItem*>* dependToolItems() const {
        return _dependToolItems ? &*_dependToolItems : nullptr;
    }
    // An empty list is ignored.
    void setDependToolItems(std::vector<ToolItem*> tools);
    bool allTargetCureItemCleaned() const { return _allTargetCureItemCleaned; }

  protected:
    ToolItem(std::shared_ptr<rt::Container> container, int flags);

    virtual void setStatus(const std::string& status);
    virtual void init();

    std::shared_ptr<rt::Container> _ui;
    int _propertyValue;
    std::string _status;
    CureItem* _currentCureItem = nullptr;
    std::optional<std::vector<CureItem*>> _targetCureItems;
    std::optional<std::vector<ToolItem*>> _dependToolItems;
    bool _allTargetCureItemCleaned = false;

  private:
    friend class CureModule;

    void setCurrentCureItem(CureItem* item);
    void checkDependToolItems();
    void dependToolItemAllDirtyCleanedHandler(CureEvent& event);
    void toolDragStartHandler(rt::Event& event);
    void toolDragReleaseHandler(rt::Event& event);
    void toCheckDirtyHandler(rt::Event& event);
    void checkDirties();
    void currentCureItemCleaningHandler(CureEvent& event);
    void currentTargetCureItemCleanedHandler(CureEvent& event);
    void toolDisapearHandler();

    bool hasFlag(int flag) const { return (_propertyValue & flag) != 0; }
    bool isDragging() const;
    void showTipOverNextSpot();
    void zoomOutOnto(CureItem& item);
    void fadeIn();
    std::string tipNameFor(const CureItem& item) const;

    // The art's "hit_mc", taken once at init.
    std::shared_ptr<rt::DisplayObject> hitMC;
    // Non-owning: the module owns its tools.
    CureModule* _cureModule = nullptr;
    std::shared_ptr<DragableProperty> dragableProperty;
    std::string currentTipName;
    // The per-frame check runs from this frame of the loop on, never in the frame of the start.
    std::int64_t checkFrom_ = 0;
    rt::ListenerGuard dragListeners_;    // on the drag behaviour
    rt::ListenerGuard frameListeners_;   // on the art, while a drag is under way
    rt::ListenerGuard spotListeners_;    // on the spots it caught
    rt::ListenerGuard dependListeners_;  // on the tools it waits for
};
