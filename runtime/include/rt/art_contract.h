#pragma once
// Art contracts: what a module's code needs of its pack, checked by a test so that a renamed
// child or a missing stop fails the build instead of the player's game.
#include <string>
#include <vector>

#include "rt/art_pack.h"

namespace rt {

struct ArtContract {
    struct Symbol {
        enum class Kind { Any, Sprite, Clip };
        std::string className{};
        Kind kind = Kind::Any;
        int frames = 0;     // exact frame count, when above 0
        int minFrames = 0;  // at least this many frames, when above 0
        // Instance paths ("item1/yesMc") the code looks up; each must exist, and a child of a
        // clip must be there on every frame of that clip.
        std::vector<std::string> children{};
        // Paths (may be "" for the symbol itself) whose box the code measures: non-empty bounds.
        std::vector<std::string> boxes{};
        // Frames that must carry a stop.
        std::vector<int> stopsOn{};
        // Plays by itself to its last frame: no stop, and no goto, on any earlier frame.
        bool playsToEnd = false;
        // Its last frame draws nothing (it is left before it is seen).
        bool lastFrameBlank = false;
        // Never stops by itself (a free-running loop).
        bool neverStops = false;
        // A marker path (a tool's "hit_mc") whose box centre lies, on every frame, on what the
        // symbol draws: the working point sits on the part that does the work.
        std::string workingPoint{};
        // The round slot or cell the control is drawn in: a press anywhere in the ellipse of this
        // box (the symbol's own space, as it rests on frame 1) must land on the symbol.
        Rect pressArea = Rect::none();
    };
    std::vector<Symbol> symbols{};
    std::vector<std::string> sounds{};
    std::string documentClass{};  // when not empty, the pack must name this class
};

// How much of a contract a check holds the pack to.
enum class ContractCheck {
    // All of it: the art's own tests.
    Whole,
    // What the code would stumble over (names, kinds, frames, frame scripts, boxes, markers),
    // without drawing or picking any picture: a module's loading, which must not parse and
    // draw the art of scenes it has not built yet. Where the working points and press areas
    // lie on the pictures is the art's tests' to hold.
    Structure,
};

// Every way the pack falls short of the contract, one line each; empty when it holds.
std::vector<std::string> checkContract(const ArtPack& pack, const ArtContract& contract,
                                       ContractCheck depth = ContractCheck::Whole);

}  // namespace rt
