/*
 * Lists the named objects visible on a stage with their screen boxes, and writes that list to a
 * file when SIGUSR1 arrives. The signal handler only raises a flag; the next frame event does the
 * work, outside signal context. One recursive walk both fills the list and returns the drawn area,
 * which each parent unites from its children.
 */
#include "rt/shown_objects.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "rt/clip.h"
#include "rt/stage.h"

namespace rt {

namespace {

// Set from the signal handler, read by the frame that writes the list.
volatile std::sig_atomic_t requested = 0;

void request(int) {
    requested = 1;
}

// Rectangles that only touch give an empty-sized one, not none: spans 0 to 10 and 10 to 20 meet at
// 10 with width 0.
Rect intersection(const Rect& a, const Rect& b) {
    if (!a.valid() || !b.valid()) return Rect::none();
    const double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const double r = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    return r >= l && bottom >= t ? Rect{l, t, r - l, bottom - t} : Rect::none();
}

struct Walk {
    Stage& stage;
    Matrix toScreen;
    std::vector<ShownObject> out;

    // Lists the subtree and returns the stage box of what it draws (none when nothing).
    Rect visit(const DisplayObject& object, const Matrix& parentMatrix, const std::string& path, bool seen) {
        // Hides the whole subtree, named children too. Zero alpha, by contrast, keeps objects
        // listed but not drawn.
        if (!object.visible()) return Rect::none();
        seen = seen && object.alpha() > 0;
        const Matrix m = parentMatrix * object.localMatrix();
        std::string here = path;
        // An index, not a reference, because visiting children can reallocate the vector. Pushing
        // first puts parents before their children.
        std::size_t index = out.size();
        const bool named = !object.name().empty();
        if (named) {
            // "menu" holding "play" gives "menu/play"; an unnamed object passes its parent's path
            // on unchanged.
            here = path.empty() ? object.name() : path + "/" + object.name();
            out.push_back({here, {}, false, 0, false});
        }
        Rect drawn = Rect::none();
        if (const auto* container = object.as<Container>()) {
            const DisplayObject* mask = container->mask();
            for (const auto& child : container->children())
                if (child.get() != mask) drawn = drawn.united(visit(*child, m, here, seen));
            // The mask clips only while it is a direct child, and it is itself never visited or
            // listed.
            if (mask != nullptr && container->indexOf(mask) >= 0)
                drawn = intersection(drawn, mask->boundsIn(stage));
        } else if (seen) {
            if (const Rect own = object.contentBounds(); own.valid()) drawn = m.apply(own);
        }
        if (named) {
            ShownObject& shown = out[index];
            shown.drawn = drawn.valid();
            // With nothing drawn, the object's own bounds stand in, so the entry still has a
            // place.
            const Rect box = shown.drawn ? drawn : object.boundsIn(stage);
            shown.box = toScreen.apply(box);
            if (const auto* clip = object.as<Clip>()) shown.frame = clip->currentFrame();
            // Tested in stage units, before scaling to pixels. A hit on a descendant counts, as
            // the climb through the parents reaches this object.
            const DisplayObject* under = stage.objectUnder(box.center());
            while (under != nullptr && under != &object) under = under->parent();
            shown.answersAtCentre = under == &object;
        }
        return drawn;
    }
};

}  // namespace

std::vector<ShownObject> shownObjects(Stage& stage, double pixelsX, double pixelsY) {
    Walk walk{stage, Matrix::scaling(pixelsX, pixelsY), {}};
    for (const auto& child : stage.children()) walk.visit(*child, Matrix{}, "", true);
    // A member is not moved implicitly on return, so this avoids copying the list.
    return std::move(walk.out);
}

// Each value is rounded alone, so edges can be a pixel off: x 0.4 and width 0.4 print as 0 and 0,
// though the right edge at 0.8 rounds to 1. The frame is 0 for anything but a clip.
std::string describeShownObjects(Stage& stage, double pixelsX, double pixelsY) {
    std::string text;
    const auto px = [](double v) { return std::to_string(std::lround(v)); };
    for (const ShownObject& o : shownObjects(stage, pixelsX, pixelsY))
        text += o.path + "\t" + px(o.box.x) + "\t" + px(o.box.y) + "\t" + px(o.box.width) + "\t" +
                px(o.box.height) + "\t" + (o.drawn ? "1" : "0") + "\t" + std::to_string(o.frame) + "\t" +
                (o.answersAtCentre ? "1" : "0") + "\n";
    return text;
}

// The stage is held by reference and used again in the destructor, so it must outlive this object.
ShownObjectsOnSignal::ShownObjectsOnSignal(Stage& stage, std::string path, double pixelsX, double pixelsY)
    : stage_(stage), path_(std::move(path)), pixelsX_(pixelsX), pixelsY_(pixelsY) {
    requested = 0;
    previousHandler_ = std::signal(SIGUSR1, request);
    stage_.listen(events::ENTER_FRAME, this, &ShownObjectsOnSignal::onFrame);
}

ShownObjectsOnSignal::~ShownObjectsOnSignal() {
    stage_.unlisten(events::ENTER_FRAME, this, &ShownObjectsOnSignal::onFrame);
    std::signal(SIGUSR1, previousHandler_ == SIG_ERR ? SIG_DFL : previousHandler_);
}

bool ShownObjectsOnSignal::write() const {
    // Written beside the target and renamed once complete, so a reader never finds a half-written
    // list under the real name.
    const std::string part = path_ + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file << describeShownObjects(stage_, pixelsX_, pixelsY_);
        if (!file.flush()) return false;
    }
    return std::rename(part.c_str(), path_.c_str()) == 0;
}

void ShownObjectsOnSignal::onFrame(Event&) {
    if (requested == 0) return;
    // Cleared before writing, so a signal that comes during the write leads to another one on the
    // next frame.
    requested = 0;
    write();
}

}  // namespace rt
