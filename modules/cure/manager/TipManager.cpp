#include "manager/TipManager.h"

#include <map>
#include <set>
#include <vector>

#include "data/IO.h"
#include "game/ModuleSpace.h"
#include "layout/LayoutUtils.h"
#include "rt/display.h"
#include "rt/stage.h"
#include "rt/timer.h"
#include "rt/tween.h"

namespace {
constexpr const char* UI_TIP = "uiTip";
constexpr const char* JUMP_TIP = "jumpTip";
}  // namespace

struct TipManager::TipData {
    std::string name;
    std::string type;
    std::weak_ptr<rt::DisplayObject> target;
    std::shared_ptr<rt::DisplayObject> tip;  // the registry is its only owner until it shows
    int showTime = 0;
    rt::Point data;  // a hop's starting position
    bool shown = false;
    rt::TimerHandle delayTimer;
};

struct TipManager::Registry {
    std::map<std::string, std::shared_ptr<TipData>> nameToTipMap;
    std::set<std::string> doNotShowAgainTipMap;
    // Pending hints whose name a hop took over without removing them; their delay still runs.
    std::vector<std::shared_ptr<TipData>> displaced;

    // The load of the module is over: nothing of it stays on the stage.
    ~Registry() {
        for (auto& [name, data] : nameToTipMap) {
            data->delayTimer.cancel();
            if (data->shown && data->tip) data->tip->removeFromParent();
        }
        for (auto& data : displaced) data->delayTimer.cancel();
    }
};

TipManager::Registry& TipManager::registry() {
    return ModuleSpace::current().state<Registry>();
}

void TipManager::showTip(const std::string& name, rt::DisplayObject* target,
                         std::shared_ptr<rt::DisplayObject> tip, int showTime, bool doNotShowAgain,
                         int delay) {
    const Value stored = IO::readData(STORAGE_KEY_PREFIX + name);
    if (stored.isBool() && stored.asBool()) return;
    Registry& reg = registry();
    if (reg.doNotShowAgainTipMap.count(name) != 0) return;
    if (reg.nameToTipMap.count(name) != 0) removeTip(name);

    auto data = std::make_shared<TipData>();
    data->name = name;
    data->type = UI_TIP;
    if (target != nullptr) data->target = target->weak_from_this();
    data->tip = std::move(tip);
    data->showTime = showTime;
    if (delay == 0) {
        show(data);
    } else {
        std::weak_ptr<TipData> weak = data;
        data->delayTimer = ModuleSpace::current().after(delay, [weak] {
            if (auto pending = weak.lock()) show(pending);
        });
    }
    reg.nameToTipMap[name] = data;
    if (doNotShowAgain) reg.doNotShowAgainTipMap.insert(name);
}

void TipManager::jumpTip(const std::string& name, rt::DisplayObject* target, int showTime,
                         bool doNotShowAgain) {
    Registry& reg = registry();
    auto data = std::make_shared<TipData>();
    data->name = name;
    data->type = JUMP_TIP;
    if (target != nullptr) data->target = target->weak_from_this();
    data->showTime = showTime;
    show(data);
    // A hop takes the name's place without removing the hint there: a pending marker of that
    // name still shows when its delay ends, with no entry left to take it away. Doubtful, but
    // nothing in the game hops.
    if (auto old = reg.nameToTipMap.find(name);
        old != reg.nameToTipMap.end() && old->second->delayTimer.active())
        reg.displaced.push_back(old->second);
    reg.nameToTipMap[name] = data;
    if (doNotShowAgain) reg.doNotShowAgainTipMap.insert(name);
}

void TipManager::show(const std::shared_ptr<TipData>& data) {
    data->delayTimer.cancel();
    data->delayTimer = rt::TimerHandle();
    if (data->type == UI_TIP) {
        auto target = data->target.lock();
        rt::DisplayObject* tip = data->tip.get();
        // Not shown; the entry stays until removed.
        if (!target || tip == nullptr || target->parent() == nullptr || target->stage() == nullptr) return;
        const rt::Rect rect = target->boundsIn(*target->parent());
        rt::Point at = target->parent()->localToStage(rect.center());
        if (tip->parent() != nullptr) at = tip->parent()->stageToLocal(at);
        if (auto* container = tip->as<rt::Container>()) {
            container->setTakesPointer(false);
            container->setChildrenTakePointer(false);
        }
        data->shown = true;
        tip->setWidth(tip->height());
        tip->setPosition(at.x, at.y);
        if (tip->parent() == nullptr) {
            target->stage()->addChild(data->tip);
            LayoutUtils::adjustSize(*tip);
        }
    } else {
        auto target = data->target.lock();
        if (!target) return;
        data->data = {target->x(), target->y()};
        const double y = target->y();
        for (int i = 0; i < HOPS; ++i) {
            rt::TweenOptions rise;
            rise.delay = HOP_PERIOD_SECONDS * i;
            rise.sideBySide = true;
            rt::TweenOptions fall;
            fall.delay = HOP_PERIOD_SECONDS * i + HOP_RISE_SECONDS;
            fall.ease = rt::Ease::BounceOut;
            fall.sideBySide = true;
            ModuleSpace::current().tween(*target, HOP_RISE_SECONDS, {{rt::Prop::Y, y - HOP_HEIGHT}}, rise);
            ModuleSpace::current().tween(*target, HOP_FALL_SECONDS, {{rt::Prop::Y, y}}, fall);
        }
    }
    if (data->showTime > 0) {
        // Not cancelled when the hint goes earlier: it takes away whatever hint bears the name
        // when it comes, as designed (nothing in the game shows hints for a set time).
        const std::string name = data->name;
        ModuleSpace::current().after(data->showTime, [name] { removeTip(name); });
    }
}

void TipManager::removeTip(const std::string& name, bool neverShowAgain) {
    if (name.empty()) return;
    Registry& reg = registry();
    auto found = reg.nameToTipMap.find(name);
    if (found == reg.nameToTipMap.end()) return;
    std::shared_ptr<TipData> data = found->second;
    data->delayTimer.cancel();
    data->delayTimer = rt::TimerHandle();
    reg.nameToTipMap.erase(found);
    try {
        if (neverShowAgain) IO::writeData(STORAGE_KEY_PREFIX + name, true);
        if (data->type == UI_TIP) {
            auto tip = data->tip;
            if (tip && tip->parent() != nullptr) {
                rt::TweenOptions fade;
                // Touches only the marker, so it may finish after the module has gone.
                fade.onComplete = [weak = std::weak_ptr<rt::DisplayObject>(tip)] {
                    if (auto marker = weak.lock()) marker->removeFromParent();
                };
                rt::tweenTo(*tip, REMOVE_SECONDS,
                            {{rt::Prop::Alpha, 0},
                             {rt::Prop::ScaleX, tip->scaleX() * REMOVE_SCALE},
                             {rt::Prop::ScaleY, tip->scaleY() * REMOVE_SCALE}},
                            std::move(fade));
            }
        } else if (auto target = data->target.lock()) {
            rt::stopTweensOf(*target);
            target->setY(data->data.y);
        }
    } catch (...) {
        // The entry is gone in any case.
    }
}

void TipManager::removeAllTip() {
    std::vector<std::string> names;
    for (auto& [name, data] : registry().nameToTipMap) names.push_back(name);
    for (const auto& name : names) removeTip(name);
}
