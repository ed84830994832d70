/*
 * Compares a loaded pack with a contract and collects the shortfalls as text, so that one run can
 * report many of them. checkContract hands each wanted symbol to a Checker, which reads recorded
 * facts (kind, frame counts, child paths, timeline actions) and builds short-lived instances where
 * something has to be measured or picked. The Checker appends to checkContract's own list, and the
 * pack's name goes in front of the lines at the very end. Tests that look for drawn pictures under
 * a point run only at depth Whole.
 */
#include "rt/art_contract.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "rt/clip.h"
#include "rt/stage.h"

namespace rt {

namespace {

using Kind = ArtContract::Symbol::Kind;

// Empty parts are dropped, so "a//b/" gives a and b. An empty path gives no parts: childAt takes
// that as the top object itself, while checkChildPath reports it.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Frame ranges of 1..frameCount not held by any of the given ranges, as "3..4, 9".
std::string missingFrames(const std::vector<std::pair<int, int>>& held, int frameCount) {
    std::string out;
    // First frame of the gap now open, or 0 when none is; 0 is free for this because frames count
    // from 1.
    int start = 0;
    auto flush = [&](int end) {
        if (start == 0) return;
        out += (out.empty() ? "" : ", ") + std::to_string(start) +
               (end > start ? ".." + std::to_string(end) : "");
        start = 0;
    };
    // With 1..2 and 5..8 held out of 9 frames, a gap opens at 3 and frame 5 closes it as "3..4";
    // another opens at 9. The ranges may overlap or come in any order, since each frame is tested
    // against the whole list.
    for (int f = 1; f <= frameCount; ++f) {
        bool covered = false;
        for (auto [a, b] : held) covered = covered || (a <= f && f <= b);
        if (!covered && start == 0) start = f;
        if (covered) flush(f - 1);
    }
    // Closes a gap that runs up to the last frame, which no covered frame follows: the ", 9" of
    // that case.
    flush(frameCount);
    return out;
}

// The kinds are alternatives: one matching action on the frame is enough.
bool hasAction(const Timeline& t, int frame, std::initializer_list<FrameAction::Kind> kinds) {
    auto it = t.actions.find(frame);
    if (it == t.actions.end()) return false;
    for (const auto& a : it->second)
        for (auto k : kinds)
            if (a.kind == k) return true;
    return false;
}

// Whether anything shown in this subtree draws (markers and hidden parts do not).
bool drawsSomething(const DisplayObject& o) {
    // A hidden or fully transparent parent rules out its whole subtree, whatever its children say.
    if (!o.visible() || o.alpha() <= 0) return false;
    if (o.as<ArtMarker>() == nullptr) {
        Rect own = o.contentBounds();
        // Judged by the content box alone, not by pixels: a part with a box of some size counts as
        // drawing.
        if (own.valid() && !own.isEmpty()) return true;
    }
    if (auto* c = o.as<Container>())
        for (const auto& child : c->children())
            if (drawsSomething(*child)) return true;
    return false;
}

// Whether something drawn in this subtree (shown, not transparent, not a marker) covers a point of
// the subtree's parent space. Invisible touch areas are drawn at alpha 0 and so do not count.
bool drawnAt(const DisplayObject& o, Point parentPoint) {
    if (!o.visible() || o.alpha() <= 0) return false;
    const Matrix m = o.localMatrix();
    // Without an inverse the point cannot be brought into this object's own space, so the object
    // counts as not covering it.
    if (!m.invertible()) return false;
    const Point local = m.inverted().apply(parentPoint);
    // A container answers through its children only. The point is now in its local space, which is
    // the parent space each child expects.
    if (auto* c = o.as<Container>()) {
        for (const auto& child : c->children())
            if (drawnAt(*child, local)) return true;
        return false;
    }
    return o.hitsContent(local);
}

// Returns top for an empty path, and null when a part is not found or when something on the way is
// not a container.
DisplayObject* childAt(DisplayObject& top, const std::string& path) {
    DisplayObject* at = &top;
    for (const auto& part : splitPath(path)) {
        auto* container = at->as<Container>();
        at = container ? container->childByName(part) : nullptr;
        if (at == nullptr) return nullptr;
    }
    return at;
}

// Rounds to whole units for the messages only, so (2.5, -0.4) reads "(3, 0)"; the tests use the
// exact point.
std::string pointText(Point p) {
    std::ostringstream out;
    out << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
    return out.str();
}

// Runs the checks of one symbol at a time. It keeps references to the pack and to the caller's
// list, so both must outlive it.
class Checker {
  public:
    Checker(const ArtPack& pack, ContractCheck depth, std::vector<std::string>& problems)
        : pack_(pack), pictures_(depth == ContractCheck::Whole), problems_(problems) {}

    void check(const ArtContract::Symbol& want) {
        const std::string& name = want.className;
        const ArtSymbolInfo* info = pack_.info(name);
        // The checks below read info, so a missing symbol gets this one line and nothing more.
        if (info == nullptr) return report(name, "is missing");
        const bool clip = info->kind == ArtSymbolInfo::Kind::Clip;
        // A wrong kind does not end the check; the other demands are still tested and reported.
        if (want.kind == Kind::Clip && !clip) report(name, "must be a clip, and it is a sprite");
        if (want.kind == Kind::Sprite && clip) report(name, "must be a sprite, and it is a clip");
        // A count of 0 in frames or minFrames means the contract asks nothing there.
        if (want.frames > 0 && info->frameCount != want.frames)
            report(name, "must have " + std::to_string(want.frames) + " frames, and it has " +
                             std::to_string(info->frameCount));
        if (want.minFrames > 0 && info->frameCount < want.minFrames)
            report(name, "must have at least " + std::to_string(want.minFrames) + " frames, and it has " +
                             std::to_string(info->frameCount));
        for (const auto& path : want.children) checkChildPath(*info, path);
        if (!want.boxes.empty()) checkBoxes(name, want.boxes);
        checkScripts(want, *info);
        if (!want.workingPoint.empty()) checkWorkingPoint(want, *info);
        if (pictures_ && want.pressArea.valid()) checkPressArea(want);
    }

    void report(const std::string& symbol, const std::string& problem) {
        problems_.push_back("symbol \"" + symbol + "\" " + problem);
    }

  private:
    // Walks the pack's symbol records from name to name without building any object.
    void checkChildPath(const ArtSymbolInfo& top, const std::string& path) {
        const ArtSymbolInfo* at = &top;
        auto parts = splitPath(path);
        if (parts.empty()) return report(top.className, "has an empty child path in its contract");
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& part = parts[i];
            const ArtSymbolInfo::Child* child = nullptr;
            for (const auto& c : at->children)
                if (c.name == part) child = &c;
            const std::string where = "child \"" + part + "\" (of path \"" + path + "\")";
            if (child == nullptr) return report(at->className, "has no " + where);
            // Only a clip's children come and go by frame. A gap is reported and the walk goes on,
            // so gaps deeper in the path show up in the same run.
            if (at->kind == ArtSymbolInfo::Kind::Clip) {
                std::string missing = missingFrames(child->frames, at->frameCount);
                if (!missing.empty())
                    report(at->className, "lacks its " + where + " on frames " + missing +
                                              "; a named child must be there on every frame");
            }
            // The last part may be of any sort. In "body/arm" only body has to be a symbol,
            // because arm is looked up inside it.
            if (i + 1 == parts.size()) break;
            if (child->symbol.empty())
                return report(at->className, "has a " + where + " that is not a symbol, so it holds nothing");
            at = pack_.info(child->symbol);
            if (at == nullptr) return;  // cannot happen in a loaded pack
        }
    }

    // Measured on one instance: a box is only read.
    void checkBoxes(const std::string& symbol, const std::vector<std::string>& paths) {
        // One instance serves the whole list of paths. It is measured as created, with no move to
        // a frame; an empty path measures the symbol itself.
        std::shared_ptr<DisplayObject> top = pack_.create(symbol);
        for (const auto& path : paths) {
            DisplayObject* at = childAt(*top, path);
            if (at == nullptr) {
                report(symbol, "has no child at \"" + path + "\" to measure");
                continue;
            }
            if (at->bounds(nullptr).isEmpty())
                report(symbol, (path.empty() ? std::string("has") : "has at \"" + path + "\"") +
                                   " an empty box, and the code measures it");
        }
    }

    // The symbol on its own stage, at the origin, held on a frame.
    struct Placed {
        // Kept next to the object because the callers convert to stage space and pick through the
        // stage, so it has to live as long as they use top.
        std::shared_ptr<Stage> stage = make<Stage>(1, 1);
        std::shared_ptr<DisplayObject> top;
    };
    Placed place(const std::string& symbol, int frame) const {
        Placed p;
        p.top = pack_.create(symbol);
        p.stage->addChild(p.top);
        // A sprite has no frames to go to, so for it the frame number is ignored.
        if (auto* clip = p.top->as<Clip>()) clip->gotoAndStop(frame);
        return p;
    }

    void checkWorkingPoint(const ArtContract::Symbol& want, const ArtSymbolInfo& info) {
        const int frames = info.kind == ArtSymbolInfo::Kind::Clip ? info.frameCount : 1;
        // Each frame gets a fresh instance, so no state carries over from the frame before. The
        // first bad frame ends the check, which gives at most one line per symbol.
        for (int frame = 1; frame <= frames; ++frame) {
            Placed p = place(want.className, frame);
            DisplayObject* at = childAt(*p.top, want.workingPoint);
            auto* marker = at != nullptr ? at->as<ArtMarker>() : nullptr;
            const std::string onFrame = " on frame " + std::to_string(frame);
            // A child of that name that is not a marker is reported just like a missing one.
            if (marker == nullptr || !marker->box().valid() || marker->box().isEmpty())
                return report(want.className, "has no marker box \"" + want.workingPoint + "\"" + onFrame +
                                                  " for its working point");
            // The marker itself is checked on the frames at either depth; only the search for a
            // picture under it is left out.
            if (!pictures_) continue;
            // The object's parent is the stage, so a stage point is already in the parent space
            // that drawnAt takes.
            const Point centre = marker->localToStage(marker->box().center());
            if (!drawnAt(*p.top, centre))
                return report(want.className, "has its working point \"" + want.workingPoint + "\" at " +
                                                  pointText(centre) + onFrame +
                                                  ", where nothing of its picture is drawn");
        }
    }

    // Tries a pattern of points on frame 1 and stops at the first one where the pick finds
    // something other than the symbol or a part of it.
    void checkPressArea(const ArtContract::Symbol& want) {
        Placed p = place(want.className, 1);
        auto* container = p.top->as<Container>();
        const Rect area = want.pressArea;
        const Point c = area.center();
        // The centre, then rings out to the edge of the ellipse.
        constexpr int RINGS = 4, STEPS = 24;
        for (int ring = 0; ring <= RINGS; ++ring) {
            // Ring 0 is the centre alone, rings 1 to 3 lie at 0.25, 0.5 and 0.75 of the way out,
            // and the last at 0.98, just inside the edge, where rounding cannot push a point
            // outside. That makes 1 + 4 * 24 = 97 points.
            const double r = ring == RINGS ? 0.98 : double(ring) / RINGS;
            for (int step = 0; step < (ring == 0 ? 1 : STEPS); ++step) {
                const double a = 2 * std::numbers::pi * step / STEPS;
                // For an area 100 wide and 60 high centred on (0, 0), ring 2 at step 6 (a quarter
                // turn) gives (0, 15): half of the half height.
                const Point at{c.x + r * area.width / 2 * std::cos(a),
                               c.y + r * area.height / 2 * std::sin(a)};
                DisplayObject* hit = p.stage->objectUnder(at);
                if (hit == p.top.get() || (container != nullptr && container->contains(hit))) continue;
                return report(want.className, "lets a press at " + pointText(at) +
                                                  ", inside the slot it is drawn in, pass it by");
            }
        }
    }

    void checkScripts(const ArtContract::Symbol& want, const ArtSymbolInfo& info) {
        const std::string& name = want.className;
        const bool needsTimeline =
            !want.stopsOn.empty() || want.playsToEnd || want.lastFrameBlank || want.neverStops;
        // A sprite is fine as long as the contract asks nothing of its frames, so this comes
        // before the test for a timeline.
        if (!needsTimeline) return;
        if (!info.timeline) return report(name, "must be a clip for its frame scripts to be checked");
        const Timeline& t = *info.timeline;
        using K = FrameAction::Kind;
        // A jump that stops also counts as stopping, though the clip then rests on the frame it
        // jumps to.
        for (int frame : want.stopsOn)
            if (!hasAction(t, frame, {K::Stop, K::GotoAndStop}))
                report(name, "must stop on frame " + std::to_string(frame));
        if (want.playsToEnd) {
            // The last frame is exempt: in a clip of 10 frames a stop on 10 passes and one on 9 is
            // reported.
            for (const auto& [frame, actions] : t.actions)
                if (frame < t.frameCount && hasAction(t, frame, {K::Stop, K::GotoAndStop, K::GotoAndPlay}))
                    report(name, "must play through to its last frame, and frame " + std::to_string(frame) +
                                     " stops it or jumps away");
            if (t.frameCount < 2) report(name, "must have several frames to play through");
        }
        if (want.neverStops) {
            // Here the last frame counts too, since a stop there would end the loop; a jump that
            // goes on playing is allowed.
            for (const auto& [frame, actions] : t.actions)
                if (hasAction(t, frame, {K::Stop, K::GotoAndStop}))
                    report(name, "must loop freely, and frame " + std::to_string(frame) + " stops it");
        }
        // Runs at either depth, as drawsSomething looks at boxes and does not pick points. The
        // clip is held on its last frame first, so that frame's content is what gets judged.
        if (want.lastFrameBlank) {
            auto clip = pack_.createClip(name);
            clip->gotoAndStop(clip->totalFrames());
            if (drawsSomething(*clip)) report(name, "must draw nothing on its last frame");
        }
    }

    const ArtPack& pack_;
    const bool pictures_;  // whether the checks that draw and pick the pictures run
    std::vector<std::string>& problems_;
};

}  // namespace

// An empty result means that no check of the chosen depth found a problem. Lines come in the order
// document class, symbols, sounds.
std::vector<std::string> checkContract(const ArtPack& pack, const ArtContract& contract,
                                       ContractCheck depth) {
    std::vector<std::string> problems;
    // An empty class name in the contract makes no demand on the pack.
    if (!contract.documentClass.empty() && pack.documentClass() != contract.documentClass)
        problems.push_back("the pack must name the document class \"" + contract.documentClass +
                           "\", and it names \"" + pack.documentClass() + "\"");
    Checker checker(pack, depth, problems);
    for (const auto& s : contract.symbols) checker.check(s);
    for (const auto& s : contract.sounds)
        if (!pack.sound(s)) problems.push_back("sound \"" + s + "\" is missing");
    // Done last so that the Checker's lines and the ones added here get the same start, as in: ui:
    // sound "click" is missing.
    for (auto& p : problems) p = pack.name() + ": " + p;
    return problems;
}

}  // namespace rt
