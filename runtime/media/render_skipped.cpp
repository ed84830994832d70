// What the renderer refused to draw, told once per object.
#include <cmath>
#include <unordered_map>

#include "render_internal.h"

namespace rt::render_detail {

namespace {

// Cairo keeps device coordinates in 24.8 fixed point, about ±8.4 million pixels; no screen needs
// a scale or an offset anywhere near that.
constexpr double kMaxScale = 1e5;
constexpr double kMaxOffset = 4e6;

struct Seen {
    std::unordered_map<const DisplayObject*, std::weak_ptr<const void>> reported;
    std::unordered_map<const DisplayObject*, std::weak_ptr<const void>> broken;
    // A failed context stays failed, so its ancestors see the failure too; only the object
    // that caused it (the first to see it) is blamed.
    bool blamed = false;
};

Seen& seen() {
    static Seen s;
    return s;
}

// True the first time this object (not an earlier one at its address) is put in the map.
bool firstTime(std::unordered_map<const DisplayObject*, std::weak_ptr<const void>>& map,
               const DisplayObject& o) {
    auto [it, added] = map.try_emplace(&o, o.lifeToken());
    if (added) {
        // Forget the dead now and then, so the map does not grow with every object ever refused.
        if (map.size() % 64 == 0)
            std::erase_if(map,
                          [&](const auto& entry) { return entry.first != &o && entry.second.expired(); });
        return true;
    }
    if (!it->second.expired()) return false;
    it->second = o.lifeToken();
    return true;
}

std::string nameOf(const DisplayObject& o) {
    return o.name().empty() ? "an unnamed object" : "\"" + o.name() + "\"";
}

}  // namespace

void reportSkipped(const DisplayObject& o, const std::string& why) {
    if (firstTime(seen().reported, o)) reportError("render", "skipped " + nameOf(o) + ": " + why);
}

const char* unusableTransform(const Matrix& m) {
    if (!m.finite()) return "its transform is not finite";
    for (double v : {m.a, m.b, m.c, m.d})
        if (std::abs(v) > kMaxScale) return "it is scaled far beyond any screen";
    if (std::abs(m.tx) > kMaxOffset || std::abs(m.ty) > kMaxOffset)
        return "it is placed far beyond any screen";
    return nullptr;
}

void startSkipFrame() {
    seen().blamed = false;
}

void markBroken(const DisplayObject& o, const std::string& cairoStatus) {
    if (seen().blamed) return;
    seen().blamed = true;
    if (firstTime(seen().broken, o))
        reportError("render", "Cairo failed while drawing " + nameOf(o) + " (" + cairoStatus +
                                  "); it is left out from the next frame on");
}

bool brokeContext(const DisplayObject& o) {
    auto& broken = seen().broken;
    if (broken.empty()) return false;
    auto it = broken.find(&o);
    return it != broken.end() && !it->second.expired();
}

}  // namespace rt::render_detail
