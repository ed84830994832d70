#pragma once
// What the game does with a pack it has opened, done to every symbol: make it, walk a clip
// through its frames (running their scripts), measure it and draw it small.
#include <algorithm>
#include <cstdlib>

#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/render.h"

namespace fuzz {

inline void exercise(const rt::ArtPack& pack) {
    for (const auto& name : pack.symbolNames()) {
        auto made = pack.create(name);
        if (!made) std::abort();
        if (auto* clip = dynamic_cast<rt::Clip*>(made.get())) {
            const int frames = std::min(clip->totalFrames(), 40);
            for (int f = 1; f <= frames; ++f) clip->gotoAndStop(f);
            clip->gotoAndStop(1);
            clip->play();
            for (int f = 0; f < 5; ++f) clip->nextFrame();
        }
        (void)made->bounds(nullptr);
        (void)rt::drawToImage(*made, 16, 16);
    }
    for (const auto& name : pack.soundNames())
        if (!pack.sound(name)) std::abort();
}

}  // namespace fuzz
