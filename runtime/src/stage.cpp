#include "rt/stage.h"

#include <stdexcept>

namespace rt {

namespace {

// What a hit in a subtree comes to: an object that takes it, a hit on leaf content that its
// container should take, or nothing (the point passes on to what lies beneath).
struct Hit {
    DisplayObject* target = nullptr;
    bool toContainer = false;
};

bool localPoint(const DisplayObject& o, Point parentPoint, Point& local) {
    Matrix m = o.localMatrix();
    if (!m.invertible()) return false;  // scaled to nothing: covers no point
    local = m.inverted().apply(parentPoint);
    return true;
}

bool covers(const DisplayObject& o, Point parentPoint, bool ignoreOwnVisibility = false);

// Only a mask that is one of the container's own children limits it.
const DisplayObject* activeMask(const Container& c) {
    const DisplayObject* m = c.mask();
    return m != nullptr && c.indexOf(m) >= 0 ? m : nullptr;
}

bool insideMask(const Container& c, Point local) {
    const DisplayObject* m = activeMask(c);
    // The mask is never drawn, so its own visible flag does not matter.
    return m == nullptr || covers(*m, local, true);
}

// Does a container's drawing (its own content and visible children, inside its mask) cover this
// point of its space?
bool coversInside(const Container& c, Point local) {
    if (!insideMask(c, local)) return false;
    if (c.hitsContent(local)) return true;
    const DisplayObject* mask = activeMask(c);
    for (auto it = c.children().rbegin(); it != c.children().rend(); ++it)
        if (it->get() != mask && covers(**it, local)) return true;
    return false;
}

bool covers(const DisplayObject& o, Point parentPoint, bool ignoreOwnVisibility) {
    if (!o.visible() && !ignoreOwnVisibility) return false;
    Point local;
    if (!localPoint(o, parentPoint, local)) return false;
    auto* c = o.as<Container>();
    return c != nullptr ? coversInside(*c, local) : o.hitsContent(local);
}

Hit pickIn(const DisplayObject& o, Point parentPoint);

// The children and own content of a container, at a point in its own space.
Hit pickInside(const Container& c, Point local) {
    auto* self = const_cast<Container*>(&c);
    // With its children closed to the pointer, the whole subtree counts as the container's own.
    if (!c.childrenTakePointer()) return c.takesPointer() && coversInside(c, local) ? Hit{self} : Hit{};
    if (!insideMask(c, local)) return {};
    const DisplayObject* mask = activeMask(c);
    for (auto it = c.children().rbegin(); it != c.children().rend(); ++it) {
        if (it->get() == mask) continue;
        Hit h = pickIn(**it, local);
        if (h.target != nullptr) return h;
        // Leaf content of a container that does not take the pointer passes on beneath.
        if (h.toContainer && c.takesPointer()) return {self};
    }
    if (c.takesPointer() && c.hitsContent(local)) return {self};
    return {};
}

Hit pickIn(const DisplayObject& o, Point parentPoint) {
    if (!o.visible()) return {};
    Point local;
    if (!localPoint(o, parentPoint, local)) return {};
    if (auto* c = o.as<Container>()) return pickInside(*c, local);
    if (!o.takesPointer() || !o.hitsContent(local)) return {};
    if (o.interactive()) return {const_cast<DisplayObject*>(&o)};
    return {nullptr, true};
}

}  // namespace

Stage::Stage(double designWidth, double designHeight)
    : designWidth_(designWidth), designHeight_(designHeight) {}

Stage::~Stage() = default;

DisplayObject* Stage::objectUnder(Point p) {
    // Pointer points are in the stage's own space, whatever the stage's transform.
    Hit h = pickInside(*this, p);
    return h.target != nullptr ? h.target : this;
}

namespace {
std::shared_ptr<DisplayObject> owned(DisplayObject* o) {
    return o != nullptr ? o->weak_from_this().lock() : nullptr;
}
}  // namespace

void Stage::pointerDown(Point p) {
    if (down_) return;  // one pointer: further fingers are ignored
    pointer_ = p;
    down_ = true;
    followDrag();
    DisplayObject* target = objectUnder(p);
    pressedStage_ = target == this;
    pressed_ = pressedStage_ ? std::weak_ptr<DisplayObject>{} : target->weak_from_this();
    PointerEvent e(events::PRESS, p);
    target->dispatch(e);
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    followDrag();
    auto dragging = dragged_.lock();
    DisplayObject* target = dragging ? dragging.get() : objectUnder(p);
    auto keep = owned(target);
    PointerEvent e(events::POINTER_MOVE, p);
    target->dispatch(e);
}

void Stage::pointerUp(Point p) {
    if (!down_) return;
    pointer_ = p;
    down_ = false;
    followDrag();
    DisplayObject* target = objectUnder(p);
    auto keep = owned(target);
    std::weak_ptr<DisplayObject> watch = keep;
    bool clicked = target == this ? pressedStage_ : (!pressed_.expired() && pressed_.lock().get() == target);
    pressed_.reset();
    pressedStage_ = false;

    PointerEvent release(events::RELEASE, p);
    target->dispatch(release);

    // The click comes after every release listener, and only for an object still shown.
    if (!clicked) return;
    if (target != this && (watch.expired() || target->stage() != this)) return;
    PointerEvent click(events::CLICK, p);
    target->dispatch(click);
}

void Stage::pointerCancel() {
    if (down_) pointerUp(pointer_);
}

void Stage::startDrag(DisplayObject& object, bool lockCenter) {
    if (&object == this) throw std::invalid_argument("startDrag: the stage cannot be dragged");
    auto owner = object.weak_from_this();
    if (owner.expired()) throw std::invalid_argument("startDrag: the object is not owned by a shared_ptr");
    dragged_ = owner;
    Container* parent = object.parent();
    Point at = parent != nullptr ? parent->stageToLocal(pointer_) : pointer_;
    dragOffset_ = lockCenter ? Point{0, 0} : Point{object.x() - at.x, object.y() - at.y};
}

void Stage::stopDrag() {
    dragged_.reset();
}

DisplayObject* Stage::dragged() const {
    return dragged_.lock().get();
}

void Stage::followDrag() {
    auto d = dragged_.lock();
    if (!d) {
        dragged_.reset();
        return;
    }
    Container* parent = d->parent();
    Point at = parent != nullptr ? parent->stageToLocal(pointer_) : pointer_;
    d->setPosition(at.x + dragOffset_.x, at.y + dragOffset_.y);
}

}  // namespace rt
