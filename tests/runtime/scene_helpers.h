#pragma once
// Small scene builders shared by the display and pointer tests.
#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/stage.h"

namespace scene {

inline std::shared_ptr<rt::Sprite> sprite(const std::string& name, double x = 0, double y = 0) {
    auto s = rt::make<rt::Sprite>();
    s->setName(name);
    s->setPosition(x, y);
    return s;
}

inline std::shared_ptr<rt::Shape> rectShape(rt::Rect r, const std::string& name = "") {
    auto s = rt::make<rt::Shape>();
    s->setName(name);
    s->fillRect(r, 0x000000);
    return s;
}

// A sprite at (x, y) drawing a w × h rectangle from its origin.
inline std::shared_ptr<rt::Sprite> box(const std::string& name, double x, double y, double w, double h) {
    auto s = sprite(name, x, y);
    s->addChild(rectShape({0, 0, w, h}));
    return s;
}

// The name of what the pointer would pick; the stage answers "stage".
inline std::string nameUnder(rt::Stage& stage, rt::Point p) {
    rt::DisplayObject* o = stage.objectUnder(p);
    return o == &stage ? "stage" : o->name();
}

// Records "name:type" for the given event types heard at each watched object.
class EventLog {
  public:
    void watch(rt::DisplayObject& o, const std::vector<std::string>& types) {
        for (auto& t : types) {
            o.on(t, [this, &o, t](rt::Event&) { entries.push_back(o.name() + ":" + t); });
        }
    }
    std::vector<std::string> entries;
};

}  // namespace scene
