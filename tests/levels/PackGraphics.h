#pragma once
// Every graphic document that a pack's symbols draw, on any frame of any clip in them: to see
// which graphics have been parsed or picked.
#include <memory>
#include <set>

#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/vector_graphic.h"
// To see when a graphic is parsed and picked, and to draw it.
#include "../../runtime/media/vector_graphic_document.h"

namespace level_test {

inline void collectGraphics(rt::DisplayObject& o, std::set<std::shared_ptr<rt::SvgDocument>>& into) {
    if (auto* g = dynamic_cast<rt::VectorGraphic*>(&o)) into.insert(g->document());
    auto* c = o.as<rt::Container>();
    if (c == nullptr) return;
    // A clip holds some children on some frames only.
    auto* clip = dynamic_cast<rt::Clip*>(&o);
    const int frames = clip ? clip->totalFrames() : 1;
    for (int f = 1; f <= frames; ++f) {
        if (clip) clip->gotoAndStop(f);
        for (std::size_t i = 0; i < c->numChildren(); ++i) collectGraphics(*c->childAt(i), into);
    }
}

inline std::set<std::shared_ptr<rt::SvgDocument>> packGraphics(const rt::ArtPack& pack) {
    std::set<std::shared_ptr<rt::SvgDocument>> graphics;
    for (const auto& name : pack.symbolNames()) collectGraphics(*pack.create(name), graphics);
    return graphics;
}

}  // namespace level_test
