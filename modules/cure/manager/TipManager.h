#pragma once
// Named hints: a marker put over the centre of a target, at once or after a delay, taken away
// with a short fade; and a hop of the target itself. A name can be barred for the rest of the
// run, and a stored true under "TIP__" plus the name bars it for good.
//
// The registry is state of the module space whose code calls (see ModuleSpace), so each load of
// a level starts with no hints and no barred names. Targets are held weakly: a destroyed target
// counts as off the stage.
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
}

class TipManager {
  public:
    TipManager() = delete;

    static constexpr const char* STORAGE_KEY_PREFIX = "TIP__";
    static constexpr double REMOVE_SECONDS = 0.5;
    static constexpr double REMOVE_SCALE = 1.5;
    static constexpr int HOPS = 10;
    static constexpr double HOP_HEIGHT = 50;
    static constexpr double HOP_RISE_SECONDS = 0.3;
    static constexpr double HOP_FALL_SECONDS = 0.5;
    static constexpr double HOP_PERIOD_SECONDS = 2.3;

    // Shows tip over target after delay ms (0: now); showTime > 0 removes it that long after it
    // shows. A hint of the same name goes first.
    static void showTip(const std::string& name, rt::DisplayObject* target,
                        std::shared_ptr<rt::DisplayObject> tip, int showTime = 0, bool doNotShowAgain = false,
                        int delay = 0);
    // Makes target hop ten times.
    static void jumpTip(const std::string& name, rt::DisplayObject* target, int showTime = 0,
                        bool doNotShowAgain = false);
    // Takes the hint away (a pending one is never shown); neverShowAgain stores the bar.
    static void removeTip(const std::string& name, bool neverShowAgain = false);
    static void removeAllTip();

  private:
    struct TipData;
    struct Registry;
    static Registry& registry();
    static void show(const std::shared_ptr<TipData>& data);
};
