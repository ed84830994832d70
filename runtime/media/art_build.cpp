// Making display objects from checked symbols: a fresh object tree at every call.
#include "art_library.h"

namespace rt::art_detail {

namespace {

// Builds the bare object for the child's kind. Name and placement are left to instantiate(const
// ChildDef&), which calls this; an Instance goes back through instantiate(const Symbol&), so
// nested symbols are built depth first.
std::shared_ptr<DisplayObject> makeObject(const ChildDef& c) {
    switch (c.kind) {
        case ChildDef::Kind::Instance:
            return instantiate(*c.symbol);
        case ChildDef::Kind::Graphic:
            return make<VectorGraphic>(c.svg, c.origin);
        case ChildDef::Kind::Bitmap: {
            auto bitmap = make<Bitmap>(c.image, c.smoothing);
            if (c.origin == Point{}) return bitmap;
            // A bitmap draws from its top-left corner; a holder puts its origin where the art says.
            auto holder = make<Sprite>();
            // With an origin of (10, 5) the bitmap sits at (-10, -5), so that image point lands on
            // the holder's (0, 0). The offset needs its own object because the caller writes the
            // child's placement on whatever is returned here.
            bitmap->setPosition(-c.origin.x, -c.origin.y);
            holder->addChild(bitmap);
            return holder;
        }
        case ChildDef::Kind::Text: {
            auto text = make<TextField>();
            text->setText(c.text.text);
            text->fontFamily = c.text.font;
            text->fontSize = c.text.size;
            text->color = c.text.color;
            text->align = c.text.align;
            text->bold = c.text.bold;
            text->box = c.text.box;
            return text;
        }
        case ChildDef::Kind::Marker:
            return make<ArtMarker>(c.box);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<DisplayObject> instantiate(const ChildDef& child) {
    auto object = makeObject(child);
    object->setName(child.name);
    writePlacement(*object, child.placement);
    return object;
}

std::shared_ptr<DisplayObject> instantiate(const Symbol& symbol) {
    // A clip is handed the symbol's timeline and its children are not added here; a sprite gets a
    // new object per child, added in the order of symbol.children.
    if (symbol.info.kind == ArtSymbolInfo::Kind::Clip) return make<Clip>(symbol.timeline);
    auto sprite = make<Sprite>();
    for (const auto& child : symbol.children) sprite->addChild(instantiate(child));
    return sprite;
}

}  // namespace rt::art_detail
