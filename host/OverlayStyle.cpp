/*
 * Builds the overlays' display objects from a few shapes and text fields, with nothing kept
 * between calls. The larger pieces are made of the smaller ones: a button is a rounded box with a
 * label on top.
 */
#include "host/OverlayStyle.h"

namespace overlaystyle {

std::shared_ptr<rt::Shape> roundBox(rt::Rect r, std::uint32_t fill, double radius) {
    auto shape = rt::make<rt::Shape>();
    shape->fillRoundRect(r, radius * 2, radius * 2, fill);
    return shape;
}

std::shared_ptr<rt::Shape> framedBox(rt::Rect r, std::uint32_t fill, std::uint32_t frame, double radius) {
    auto shape = rt::make<rt::Shape>();
    // The rim is drawn first and shows only where it sticks out: with FRAME 3 a box 100 wide gets
    // one of 106 beneath it, and radius 18 becomes 21.
    rt::Rect outer{r.x - FRAME, r.y - FRAME, r.width + 2 * FRAME, r.height + 2 * FRAME};
    shape->fillRoundRect(outer, (radius + FRAME) * 2, (radius + FRAME) * 2, frame);
    shape->fillRoundRect(r, radius * 2, radius * 2, fill);
    return shape;
}

std::shared_ptr<rt::TextField> label(const std::string& text, double x, double centerY, double width,
                                     double size, std::uint32_t color, bool bold,
                                     rt::TextField::Align align) {
    auto field = rt::make<rt::TextField>();
    field->setText(text);
    field->fontSize = size;
    field->color = color;
    field->bold = bold;
    field->align = align;
    // For size 20 and centerY 100 the box runs from 85 to 115.
    field->box = {x, centerY - size * 0.75, width, size * 1.5};
    field->setTakesPointer(false);
    return field;
}

std::shared_ptr<rt::Sprite> button(const std::string& text, rt::Rect r, std::uint32_t fill) {
    auto b = rt::make<rt::Sprite>();
    // Half the height as radius makes the ends full half circles.
    b->addChild(roundBox(r, fill, r.height / 2));
    b->addChild(label(text, r.x, r.y + r.height / 2, r.width, r.height * 0.42, BUTTON_TEXT, true));
    b->setName(text);
    return b;
}

std::shared_ptr<rt::Sprite> blocker(double width, double height, double alpha) {
    auto layer = rt::make<rt::Sprite>();
    auto dim = rt::make<rt::Shape>();
    dim->fillRect({0, 0, width, height}, DIM, alpha);
    layer->addChild(dim);
    return layer;
}

}  // namespace overlaystyle
