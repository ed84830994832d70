#pragma once
// The display tree: objects with a transform, containers that own their children, and the leaf
// kinds (shapes drawn by code, bitmaps, text fields). Display objects live in a shared_ptr (make
// them with rt::make<T>(...)); the tree owns its children, everything else holds them weakly. A
// root made without one (a stage or a clip on the stack) works as well: it gets its frames and
// frame events, reached through its life token; only a tree's children must be shared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/event.h"
#include "rt/geometry.h"

namespace rt {

class Container;
class Stage;

// Event types the runtime itself sends.
namespace events {
inline constexpr const char* PRESS = "press";
inline constexpr const char* RELEASE = "release";
inline constexpr const char* CLICK = "click";
inline constexpr const char* POINTER_MOVE = "pointerMove";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* CHANGE = "change";
}  // namespace events

class DisplayObject : public EventSource, public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }  // degrees
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setPosition(double x, double y) { x_ = x, y_ = y; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    void setScale(double v) { scaleX_ = scaleY_ = v; }
    void setRotation(double degrees);
    void setAlpha(double v) { alpha_ = v; }
    void setVisible(bool v) { visible_ = v; }
    // Sets position, scale and rotation from a matrix without skew.
    void setMatrix(const Matrix& m);

    // Size of the bounds in the parent's space. Writing sets the scale on that axis so that the
    // bounds reach the value, measured from the object's unscaled bounds (0 gives scale 0, and a
    // later write works again from there). Overridable for objects that report a layout size.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    Container* parent() const { return parent_; }
    // The stage this object is on, or nullptr while it is not in the stage's tree.
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    // The topmost ancestor (the object itself when it has no parent).
    const DisplayObject& root() const;
    void removeFromParent();

    // Whether the pointer picks this object itself. A hidden object is never picked.
    bool takesPointer() const { return takesPointer_; }
    void setTakesPointer(bool v) { takesPointer_ = v; }
    // Kinds that receive pointer events themselves (containers, text fields); the others pass a
    // hit on to their container.
    virtual bool interactive() const { return false; }

    Matrix localMatrix() const;
    // From this object's space to its root's space (the stage's, when on the stage).
    Matrix concatenatedMatrix() const;
    Point localToStage(Point p) const;
    Point stageToLocal(Point p) const;
    // Converts a point of this object's space into another object's space.
    Point localToLocal(Point p, const DisplayObject& space) const;

    // Axis-aligned box of everything this object draws (its own content and every descendant,
    // hidden ones included) in the given space; nullptr means this object's own space.
    Rect bounds(const DisplayObject* space) const;
    Rect boundsIn(const DisplayObject& space) const { return bounds(&space); }
    Rect stageBounds() const;  // in the root's (stage's) space
    // Own content box in local coordinates, Rect::none() when the object draws nothing itself.
    virtual Rect contentBounds() const { return Rect::none(); }
    // Does the object's own drawn content cover this local point? (Pointer picking.)
    virtual bool hitsContent(Point /*local*/) const { return false; }

    std::shared_ptr<DisplayObject> self() { return shared_from_this(); }
    std::shared_ptr<const DisplayObject> self() const { return shared_from_this(); }
    template <class T>
    T* as() {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* as() const {
        return dynamic_cast<const T*>(this);
    }

  protected:
    EventSource* bubbleParent() const override;
    std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }
    void listenersChanged(const std::string& type) override;
    // Accumulates the bounds of this subtree under the matrix m (own space → target space).
    virtual void accumulateBounds(const Matrix& m, Rect& out) const;

  private:
    friend class Container;
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool takesPointer_ = true;
    // Whether this object has been told it is on the stage (and not yet told it left), so that
    // arrival and departure always come in pairs, whatever listeners do in between.
    bool announcedOnStage_ = false;
    Container* parent_ = nullptr;
};

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

class Container : public DisplayObject {
  public:
    Container();
    ~Container() override;

    // Adds on top (or at index); a child that has a parent is taken from it first.
    DisplayObject* addChild(std::shared_ptr<DisplayObject> child);
    DisplayObject* addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index);
    template <class T>
    T* add(std::shared_ptr<T> child) {
        addChild(child);
        return child.get();
    }
    // Returns the removed child (or nullptr when it is not a child of this container).
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(std::size_t index);
    void removeChildren();

    std::size_t numChildren() const { return children_.size(); }
    DisplayObject* childAt(std::size_t index) const;
    // Direct child with this instance name (the first one, from the bottom), or nullptr.
    DisplayObject* childByName(const std::string& name) const;
    template <class T>
    T* childAs(const std::string& name) const {
        return dynamic_cast<T*>(childByName(name));
    }
    bool contains(const DisplayObject* descendant) const;
    int indexOf(const DisplayObject* child) const;  // -1 when not a child
    void setChildIndex(DisplayObject* child, std::size_t index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void swapChildrenAt(std::size_t i, std::size_t j);
    // Moves a child to the top without it leaving or joining the stage.
    void bringToFront(DisplayObject* child);
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // Whether children can be picked; when false, hits on children go to this container (if it
    // takes the pointer) and the children themselves never get pointer events.
    bool childrenTakePointer() const { return childrenTakePointer_; }
    void setChildrenTakePointer(bool v) { childrenTakePointer_ = v; }

    // A child of this container used as its mask: it is not drawn, and only what lies inside
    // its drawn content is shown and can be picked. nullptr clears it.
    void setMask(DisplayObject* child) { mask_ = child; }
    DisplayObject* mask() const { return mask_; }

    bool interactive() const override { return true; }

  protected:
    void accumulateBounds(const Matrix& m, Rect& out) const override;

  private:
    void attach(std::shared_ptr<DisplayObject> child, std::size_t index);
    std::shared_ptr<DisplayObject> detach(DisplayObject* child);
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool childrenTakePointer_ = true;
    DisplayObject* mask_ = nullptr;
};

// A plain container that can be dragged.
class Sprite : public Container {};

// A shape drawn by code: filled rectangles, rounded rectangles and ellipses.
class Shape : public DisplayObject {
  public:
    struct Fill {
        enum class Kind { Rect, RoundRect, Ellipse } kind;
        Rect rect;
        double cornerWidth = 0, cornerHeight = 0;  // the corner ellipse of a rounded rectangle
        std::uint32_t color = 0;                   // 0xRRGGBB
        double alpha = 1;
    };
    void fillRect(Rect r, std::uint32_t color, double alpha = 1);
    void fillRoundRect(Rect r, double cornerWidth, double cornerHeight, std::uint32_t color,
                       double alpha = 1);
    void fillEllipse(Rect r, std::uint32_t color, double alpha = 1);
    void clear() { fills_.clear(); }
    const std::vector<Fill>& fills() const { return fills_; }

    Rect contentBounds() const override;
    bool hitsContent(Point local) const override;

  private:
    std::vector<Fill> fills_;
};

// Premultiplied ARGB pixels, row by row, as Cairo keeps them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    std::uint32_t at(int px, int py) const { return pixels[std::size_t(py) * width + px]; }
};

class Bitmap : public DisplayObject {
  public:
    Bitmap() = default;
    explicit Bitmap(std::shared_ptr<const Image> image, bool smoothing = true)
        : image_(std::move(image)), smoothing_(smoothing) {}
    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }
    // Frees the pixel data.
    void dispose() { image_.reset(); }

    Rect contentBounds() const override;
    bool hitsContent(Point local) const override;  // non-transparent pixels

  private:
    std::shared_ptr<const Image> image_;
    bool smoothing_ = true;
};

class TextField : public DisplayObject {
  public:
    enum class Align { Left, Center, Right };
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    std::string fontFamily = "WenQuanYi Micro Hei";
    double fontSize = 16;
    std::uint32_t color = 0x333333;
    Align align = Align::Left;
    bool bold = false;
    // The text box in local coordinates; the text is laid out inside it.
    Rect box{0, 0, 100, 24};

    bool interactive() const override { return true; }
    Rect contentBounds() const override { return box; }
    bool hitsContent(Point local) const override { return box.contains(local); }

  private:
    std::string text_;
};

}  // namespace rt
