/*
 * Keeps the tree of display objects: their transforms, bounds, parent links and stage events, and
 * the hit tests of shapes and bitmaps. Containers own their children through shared pointers,
 * while parent_ is a plain back pointer that attach, detach and the container's destructor keep in
 * step. Adding goes through attach and removing through detach; both run listeners that may change
 * the tree, so they look again at the state after each event. Bounds are gathered down the tree by
 * accumulateBounds, with matrices multiplied on the way.
 */
#include "rt/display.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "rt/frame_registry.h"
#include "rt/stage.h"

namespace rt {

namespace {

// Pre-order list (parent before children) of a subtree, held alive while listeners run.
void collectSubtree(const std::shared_ptr<DisplayObject>& top,
                    std::vector<std::shared_ptr<DisplayObject>>& out) {
    // No listener runs while the list is built. Callers that dispatch from it must check each
    // entry's place again, as the list is only a snapshot.
    out.push_back(top);
    if (auto* c = top->as<Container>())
        for (auto& child : c->children()) collectSubtree(child, out);
}

// An object counts as inside its own subtree, which is what lets attach refuse to add a container
// to itself. A null object is inside nothing.
bool isInSubtree(const DisplayObject* o, const DisplayObject* top) {
    for (const DisplayObject* p = o; p != nullptr; p = p->parent())
        if (p == top) return true;
    return false;
}

// Brings an angle into the range above -180 up to and including 180: 270 becomes -90, -190 becomes
// 170 and -180 becomes 180.
double normalizedDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r > 180.0) r -= 360.0;
    if (r <= -180.0) r += 360.0;
    return r;
}

constexpr double kTiny = 1e-12;

}  // namespace

// ---------------------------------------------------------------------------------------------
// DisplayObject

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The frame registry is keyed by this pointer, so the entry must go before the object does.
    detail::setFrameListening(this, false);
}

void DisplayObject::setRotation(double degrees) {
    rotation_ = normalizedDegrees(degrees);
}

// Splits the matrix into position, scales and one rotation. There is no field for skew, so a
// skewed matrix does not come back the same from localMatrix.
void DisplayObject::setMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    if (m.determinant() < 0) sy = -sy;  // a mirror is kept on the y axis
    // The rotation is read from the x axis. If that has collapsed to nothing, the y axis gives it,
    // divided by the signed sy so that a mirror does not turn the angle by 180 degrees. If both
    // have collapsed, the old rotation stays.
    if (sx > kTiny)
        rotation_ = normalizedDegrees(std::atan2(m.b, m.a) * 180.0 / M_PI);
    else if (std::abs(sy) > kTiny)
        rotation_ = normalizedDegrees(std::atan2(-m.c / sy, m.d / sy) * 180.0 / M_PI);
    scaleX_ = sx;
    scaleY_ = sy;
}

// Measured in the parent's space, so scale and rotation count. An object with no content has width
// 0.
double DisplayObject::width() const {
    Rect r = Rect::none();
    accumulateBounds(localMatrix(), r);
    return r.valid() ? r.width : 0;
}

double DisplayObject::height() const {
    Rect r = Rect::none();
    accumulateBounds(localMatrix(), r);
    return r.valid() ? r.height : 0;
}

void DisplayObject::setWidth(double w) {
    // Measured with this axis unscaled, so that a scale of 0 can grow again.
    Rect r = Rect::none();
    accumulateBounds(Matrix::compose(x_, y_, 1, scaleY_, rotation_), r);
    if (!r.valid() || r.width <= kTiny) return;
    // The sign of the old scale is kept, so a mirrored object stays mirrored. Unrotated content 50
    // wide set to 100 gets a scale of 2, or -2 if it was mirrored. Content without any width
    // returned above and keeps its scale.
    scaleX_ = (scaleX_ < 0 ? -w : w) / r.width;
}

void DisplayObject::setHeight(double h) {
    Rect r = Rect::none();
    accumulateBounds(Matrix::compose(x_, y_, scaleX_, 1, rotation_), r);
    if (!r.valid() || r.height <= kTiny) return;
    scaleY_ = (scaleY_ < 0 ? -h : h) / r.height;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = &root();
    // The cast gives nullptr when the top of the tree is not a stage, which is how an object off
    // the stage is told.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

const DisplayObject& DisplayObject::root() const {
    const DisplayObject* p = this;
    while (p->parent_ != nullptr) p = p->parent_;
    return *p;
}

void DisplayObject::removeFromParent() {
    if (parent_ != nullptr) parent_->removeChild(this);
}

Matrix DisplayObject::localMatrix() const {
    return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_);
}

Matrix DisplayObject::concatenatedMatrix() const {
    // The root's own transform is not part of its space: the stage's space is the stage's.
    Matrix m;
    // Each parent's matrix goes on the left, so the object's own transform is applied to a point
    // first and the outermost one last. For a root the loop does not run and the result is the
    // identity.
    for (const DisplayObject* p = this; p->parent_ != nullptr; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Point DisplayObject::localToStage(Point p) const {
    return concatenatedMatrix().apply(p);
}

Point DisplayObject::stageToLocal(Point p) const {
    return concatenatedMatrix().inverted().apply(p);
}

Point DisplayObject::localToLocal(Point p, const DisplayObject& space) const {
    return space.stageToLocal(localToStage(p));
}

// Without a space, or with the object itself, the bounds are in the object's own coordinates.
Rect DisplayObject::bounds(const DisplayObject* space) const {
    Matrix m;
    if (space != nullptr && space != this) {
        // Up the parent chain the product of local matrices is exact; objects elsewhere (or in
        // another tree, whose root space counts as the same) go through the root space.
        const DisplayObject* p = this;
        while (p != space && p->parent_ != nullptr) {
            m = p->localMatrix() * m;
            p = p->parent_;
        }
        // The loop ended at the root without meeting space, so m now leads to the root space; the
        // inverse leads from there down into space.
        if (p != space) m = space->concatenatedMatrix().inverted() * m;
    }
    Rect r = Rect::none();
    accumulateBounds(m, r);
    // With nothing to measure, the result is an empty rectangle at the object's origin, so callers
    // still get a position.
    if (!r.valid()) {
        Point origin = m.apply(Point{0, 0});
        return {origin.x, origin.y, 0, 0};
    }
    return r;
}

Rect DisplayObject::stageBounds() const {
    Rect r = Rect::none();
    Matrix m = concatenatedMatrix();
    accumulateBounds(m, r);
    if (!r.valid()) return {m.tx, m.ty, 0, 0};
    return r;
}

// Adds only the object's own content; Container extends this with its children. An invalid
// rectangle is left out so that it cannot stretch the union.
void DisplayObject::accumulateBounds(const Matrix& m, Rect& out) const {
    Rect own = contentBounds();
    if (own.valid()) out = out.united(m.apply(own));
}

EventSource* DisplayObject::bubbleParent() const {
    return parent_;
}

void DisplayObject::listenersChanged(const std::string& type) {
    // Asks hasListener afresh because this is told of a change, not of its direction: the object
    // stays registered while at least one listener is left.
    if (type == events::ENTER_FRAME) detail::setFrameListening(this, hasListener(events::ENTER_FRAME));
}

// ---------------------------------------------------------------------------------------------
// Container

Container::Container() = default;

Container::~Container() {
    // Children kept elsewhere start over as never shown (this may be the stage going away).
    auto forget = [](auto& recurse, DisplayObject& o) -> void {
        o.announcedOnStage_ = false;
        if (auto* c = o.as<Container>())
            for (auto& child : c->children_) recurse(recurse, *child);
    };
    for (auto& child : children_) {
        // A child that someone else still holds outlives this container and must not keep a
        // pointer to it.
        child->parent_ = nullptr;
        if (child->announcedOnStage_) forget(forget, *child);
    }
}

DisplayObject* Container::addChild(std::shared_ptr<DisplayObject> child) {
    DisplayObject* raw = child.get();
    // The largest index stands for the end; attach cuts it down to the child count once the child
    // has left its old parent.
    attach(std::move(child), static_cast<std::size_t>(-1));
    return raw;
}

DisplayObject* Container::addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index) {
    // Checked against the count before the child leaves its old parent. With three children,
    // moving the first to index 3 passes; detaching leaves two, and attach then lowers the index
    // to 2, the end.
    if (index > children_.size()) throw std::out_of_range("addChildAt: index out of range");
    DisplayObject* raw = child.get();
    attach(std::move(child), index);
    return raw;
}

void Container::attach(std::shared_ptr<DisplayObject> child, std::size_t index) {
    if (!child) throw std::invalid_argument("addChild: no child given");
    if (child->as<Stage>() != nullptr) throw std::invalid_argument("addChild: the stage has no parent");
    auto createsCycle = [&] { return isInSubtree(this, child.get()); };
    if (createsCycle())
        throw std::invalid_argument("addChild: cannot add an object into itself or its own child");

    // Listeners may drop the last outside reference to this container, so it is held until the
    // function ends.
    auto keepSelf = weak_from_this().lock();
    // This runs departure listeners when the child is on the stage, even if the old parent is this
    // same container.
    if (child->parent_ != nullptr) child->parent_->detach(child.get());
    // A departure listener that placed the child elsewhere has the last word.
    if (child->parent_ != nullptr) return;
    // Those listeners may also have moved this container into the child, so the first check no
    // longer counts.
    if (createsCycle())
        throw std::invalid_argument("addChild: cannot add an object into itself or its own child");

    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
    if (!onStage()) return;

    std::vector<std::shared_ptr<DisplayObject>> arriving;
    collectSubtree(child, arriving);
    for (auto& o : arriving) {
        // Listeners may move things around; announce only what is on the stage and not yet told.
        if (o->announcedOnStage_ || !o->onStage()) continue;
        // Set before dispatching, so that a listener that adds objects itself does not cause a
        // second announcement for this one.
        o->announcedOnStage_ = true;
        o->dispatch(events::ADDED_TO_STAGE);
    }
}

std::shared_ptr<DisplayObject> Container::detach(DisplayObject* child) {
    // Not being a child is no error here: nothing happens and nullptr is returned.
    int at = indexOf(child);
    if (at < 0) return nullptr;
    auto keepSelf = weak_from_this().lock();
    std::shared_ptr<DisplayObject> kept = children_[static_cast<std::size_t>(at)];

    if (onStage()) {
        // Tell every object of the subtree before it goes; repeat for objects that listeners added
        // to the subtree meanwhile, so nothing leaves the stage unannounced.
        bool told = true;
        while (told && kept->parent_ == this) {
            told = false;
            std::vector<std::shared_ptr<DisplayObject>> leaving;
            collectSubtree(kept, leaving);
            for (auto& o : leaving) {
                if (kept->parent_ != this) break;
                if (!o->announcedOnStage_ || !isInSubtree(o.get(), kept.get())) continue;
                // Cleared before dispatching, so a nested detach does not tell the object twice
                // and the outer loop can come to an end.
                o->announcedOnStage_ = false;
                o->dispatch(events::REMOVED_FROM_STAGE);
                told = true;
            }
        }
        if (kept->parent_ != this) return kept;  // a listener took it away already
    }

    // Erased by pointer and not by the position found above, since listeners may have shifted the
    // children.
    std::erase(children_, kept);
    kept->parent_ = nullptr;
    // mask_ is a plain pointer to a child and would otherwise go on naming one that has left.
    if (mask_ == kept.get()) mask_ = nullptr;
    return kept;
}

std::shared_ptr<DisplayObject> Container::removeChild(DisplayObject* child) {
    return detach(child);
}

std::shared_ptr<DisplayObject> Container::removeChildAt(std::size_t index) {
    if (index >= children_.size()) throw std::out_of_range("removeChildAt: index out of range");
    return detach(children_[index].get());
}

void Container::removeChildren() {
    // Only the children present now: listeners may add new ones while we go.
    auto present = children_;
    // Goes from the last child to the first. The copy keeps the children alive, and detach passes
    // over one that a listener has already removed.
    for (auto it = present.rbegin(); it != present.rend(); ++it) detach(it->get());
}

DisplayObject* Container::childAt(std::size_t index) const {
    if (index >= children_.size()) throw std::out_of_range("childAt: index out of range");
    return children_[index].get();
}

// Looks at direct children only; when names repeat, the lowest child wins.
DisplayObject* Container::childByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

bool Container::contains(const DisplayObject* descendant) const {
    // The container itself counts as contained.
    return isInSubtree(descendant, this);
}

int Container::indexOf(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Container::setChildIndex(DisplayObject* child, std::size_t index) {
    int from = indexOf(child);
    if (from < 0) throw std::invalid_argument("setChildIndex: not a child of this container");
    if (index >= children_.size()) throw std::out_of_range("setChildIndex: index out of range");
    auto f = children_.begin() + from;
    auto t = children_.begin() + static_cast<std::ptrdiff_t>(index);
    // Rotating shifts the children in between by one place and keeps their order. With A B C D,
    // moving A to 2 gives B C A D, and moving D to 1 gives A D B C. No stage events are sent, as
    // no child leaves.
    if (f < t)
        std::rotate(f, f + 1, t + 1);
    else if (t < f)
        std::rotate(t, f, f + 1);
}

void Container::swapChildren(DisplayObject* a, DisplayObject* b) {
    int i = indexOf(a), j = indexOf(b);
    if (i < 0 || j < 0) throw std::invalid_argument("swapChildren: not a child of this container");
    std::swap(children_[static_cast<std::size_t>(i)], children_[static_cast<std::size_t>(j)]);
}

void Container::swapChildrenAt(std::size_t i, std::size_t j) {
    if (i >= children_.size() || j >= children_.size())
        throw std::out_of_range("swapChildrenAt: index out of range");
    std::swap(children_[i], children_[j]);
}

void Container::bringToFront(DisplayObject* child) {
    // Checked here first, so that the index below is not computed from an empty list.
    if (indexOf(child) < 0) throw std::invalid_argument("bringToFront: not a child of this container");
    setChildIndex(child, children_.size() - 1);
}

void Container::accumulateBounds(const Matrix& m, Rect& out) const {
    DisplayObject::accumulateBounds(m, out);
    // The child's matrix goes on the right: its points pass into this container's space first,
    // then through m. Neither visibility nor the mask is looked at.
    for (auto& c : children_) c->accumulateBounds(m * c->localMatrix(), out);
}

// ---------------------------------------------------------------------------------------------
// Shape

void Shape::fillRect(Rect r, std::uint32_t color, double alpha) {
    fills_.push_back({Fill::Kind::Rect, r, 0, 0, color, alpha});
}

// The corner sizes are full widths and heights of the corner ellipse; insideFill halves them into
// radii.
void Shape::fillRoundRect(Rect r, double cornerWidth, double cornerHeight, std::uint32_t color,
                          double alpha) {
    fills_.push_back({Fill::Kind::RoundRect, r, cornerWidth, cornerHeight, color, alpha});
}

void Shape::fillEllipse(Rect r, std::uint32_t color, double alpha) {
    fills_.push_back({Fill::Kind::Ellipse, r, 0, 0, color, alpha});
}

Rect Shape::contentBounds() const {
    Rect r = Rect::none();
    for (auto& f : fills_) r = r.united(f.rect);
    return r;
}

namespace {

bool insideEllipse(Point p, Point c, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return false;
    // Scales the ellipse to a unit circle, so one comparison serves both radii; a point on the
    // edge is inside.
    double dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool insideFill(const Shape::Fill& f, Point p) {
    const Rect& r = f.rect;
    if (!r.contains(p)) return false;
    switch (f.kind) {
        case Shape::Fill::Kind::Rect:
            return true;
        case Shape::Fill::Kind::Ellipse:
            return insideEllipse(p, r.center(), r.width / 2, r.height / 2);
        case Shape::Fill::Kind::RoundRect: {
            // Radii stop at half the side, so oversized corners meet in the middle and do not
            // overlap.
            double rx = std::min(f.cornerWidth / 2, r.width / 2);
            double ry = std::min(f.cornerHeight / 2, r.height / 2);
            if (rx <= 0 || ry <= 0) return true;
            // Only the four corner squares are cut by their ellipse arcs.
            double cx = p.x < r.x + rx ? r.x + rx : (p.x > r.right() - rx ? r.right() - rx : p.x);
            double cy = p.y < r.y + ry ? r.y + ry : (p.y > r.bottom() - ry ? r.bottom() - ry : p.y);
            // The point was moved to the nearest corner centre on each axis; if either coordinate
            // did not change, it lies outside the corner squares. In a 100 by 40 rectangle at 0,0
            // with radii of 10, the point 2,2 gets the centre 10,10 and 0.64 + 0.64 = 1.28, so it
            // misses, while 5,5 gives 0.5 and hits.
            if (cx == p.x || cy == p.y) return true;
            return insideEllipse(p, {cx, cy}, rx, ry);
        }
    }
    return false;
}

}  // namespace

bool Shape::hitsContent(Point local) const {
    // One fill under the point is enough. Colour and alpha are not looked at, so a fully
    // transparent fill can still be hit.
    return std::any_of(fills_.begin(), fills_.end(), [&](const Fill& f) { return insideFill(f, local); });
}

// ---------------------------------------------------------------------------------------------
// Bitmap

Rect Bitmap::contentBounds() const {
    // One image pixel is one local unit. Without an image there are no bounds, so the bitmap adds
    // nothing to its parent's.
    if (!image_) return Rect::none();
    return {0, 0, double(image_->width), double(image_->height)};
}

bool Bitmap::hitsContent(Point local) const {
    if (!image_ || local.x < 0 || local.y < 0) return false;
    int px = static_cast<int>(std::floor(local.x)), py = static_cast<int>(std::floor(local.y));
    // The far edges are outside: in an image 10 pixels wide, 9.9 falls on pixel 9 and 10 misses.
    // This must come before the pixel is read.
    if (px >= image_->width || py >= image_->height) return false;
    // Nearly transparent edge pixels of smoothed art do not take taps.
    return (image_->at(px, py) >> 24) > 0x10;
}

}  // namespace rt
