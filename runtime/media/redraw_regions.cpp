// The snapshot walks the tree by the renderer's own rules (render.cpp): what is hidden, fully
// transparent or collapsed is not drawn; a subtree faded as a whole is drawn through a group; a
// masked container shows its children through its mask, which is drawn only as a shape.
#include "redraw_regions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "render_internal.h"
#include "rt/vector_graphic.h"

namespace rt::redraw_detail {

namespace {

using render_detail::activeMask;
using render_detail::drawings;
using render_detail::isShapeMask;

// A leaf's pixels stay within its box rounded out, plus a pixel of filtering and up to half a
// pixel where a picture is snapped to whole pixels.
constexpr double kPad = 2;
// Stand-in pictures are drawn again this many frames at most while nothing else changes (a
// graphic shown at more scales than its cache keeps would otherwise be redrawn forever).
constexpr int kMaxRefreshes = 2;
constexpr std::size_t kMaxBoxes = 16;
constexpr double kFullScreenShare = 0.6;
// Pixels two boxes may add by becoming their bounding box and still be merged.
constexpr double kCheapMerge = 4096;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    // splitmix64's finaliser over the running value.
    std::uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t mix(std::uint64_t h, double v) {
    return mix(h, std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v));
}
std::uint64_t mix(std::uint64_t h, const void* p) {
    return mix(h, std::uint64_t(reinterpret_cast<std::uintptr_t>(p)));
}
std::uint64_t mix(std::uint64_t h, const Rect& r) {
    return mix(mix(mix(mix(h, r.x), r.y), r.width), r.height);
}

enum Tag : std::uint64_t {
    kGroup = 1,
    kMaskShape,
    kShapeMasked,
    kMasked,
    kShape,
    kVector,
    kBitmap,
    kText,
    kOther
};

class Walk {
  public:
    explicit Walk(std::vector<Drawing>& out) : out_(out) {}

    void content(const DisplayObject& o, const Matrix& m, double alpha, std::uint64_t ctx, bool maskMode) {
        if (auto* c = o.as<Container>()) {
            if (const DisplayObject* mask = activeMask(*c)) {
                masked(*c, *mask, m, alpha, ctx, maskMode);
                return;
            }
            for (auto& child : c->children()) node(*child, m * child->localMatrix(), alpha, ctx, maskMode);
            return;
        }
        leaf(o, m, alpha, ctx);
    }

    void node(const DisplayObject& o, const Matrix& m, double parentAlpha, std::uint64_t ctx, bool maskMode,
              bool ignoreOwnVisibility = false) {
        if (!o.visible() && !ignoreOwnVisibility) return;
        const double alpha = parentAlpha * (maskMode ? 1.0 : o.alpha());
        if (alpha <= 0) return;
        if (render_detail::unusableTransform(m) != nullptr) return;
        if (!m.invertible()) return;
        if (render_detail::brokeContext(o)) return;
        if (alpha < 1 && drawings(o, 2) >= 2) {
            content(o, m, 1.0, mix(mix(mix(ctx, std::uint64_t(kGroup)), &o), alpha), maskMode);
            return;
        }
        content(o, m, alpha, ctx, maskMode);
    }

  private:
    void masked(const Container& c, const DisplayObject& mask, const Matrix& m, double alpha,
                std::uint64_t ctx, bool maskMode) {
        const Matrix mm = m * mask.localMatrix();
        if (!mm.invertible()) return;
        if (!mm.apply(mask.bounds(&mask)).valid()) return;
        const bool shapes = isShapeMask(mask, true);
        const std::uint64_t maskCtx =
            mix(mix(mix(ctx, std::uint64_t(kMaskShape)), &c), std::uint64_t(shapes));
        double childAlpha = 1;
        std::uint64_t childCtx = 0;
        if (shapes) {
            shapeMask(mask, mm, maskCtx, true);
            const bool group = alpha < 1 && [&] {
                int n = 0;
                for (auto& child : c.children())
                    if (child.get() != &mask && (n += drawings(*child, 2 - n)) >= 2) return true;
                return false;
            }();
            childAlpha = group ? 1.0 : alpha;
            childCtx = mix(mix(mix(ctx, std::uint64_t(kShapeMasked)), &c), group ? alpha : -1.0);
        } else {
            node(mask, mm, 1.0, maskCtx, true, true);
            childCtx = mix(mix(mix(ctx, std::uint64_t(kMasked)), &c), alpha);
        }
        for (auto& child : c.children())
            if (child.get() != &mask) node(*child, m * child->localMatrix(), childAlpha, childCtx, maskMode);
    }

    // The shapes of a clip-path mask, as the renderer gathers them.
    void shapeMask(const DisplayObject& o, const Matrix& m, std::uint64_t ctx, bool top) {
        if (!top && !o.visible()) return;
        if (!m.invertible()) return;
        if (auto* c = o.as<Container>()) {
            for (auto& child : c->children()) shapeMask(*child, m * child->localMatrix(), ctx, false);
            return;
        }
        leaf(o, m, 1.0, ctx);
    }

    void leaf(const DisplayObject& o, const Matrix& m, double alpha, std::uint64_t ctx) {
        Drawing d;
        d.object = &o;
        d.matrix = m;
        d.alpha = alpha;
        d.context = ctx;
        std::uint64_t h = 0;
        if (auto* s = o.as<Shape>()) {
            h = mix(h, std::uint64_t(kShape));
            for (const auto& f : s->fills())
                h = mix(
                    mix(mix(mix(mix(mix(h, std::uint64_t(f.kind)), f.rect), f.cornerWidth), f.cornerHeight),
                        std::uint64_t(f.color)),
                    f.alpha);
        } else if (auto* g = o.as<VectorGraphic>()) {
            h = mix(mix(mix(h, std::uint64_t(kVector)), g->origin().x), g->origin().y);
            d.art = g->document();
        } else if (auto* b = o.as<Bitmap>()) {
            h = mix(mix(h, std::uint64_t(kBitmap)), std::uint64_t(b->smoothing()));
            d.art = b->image();
        } else if (auto* t = o.as<TextField>()) {
            h = mix(h, std::uint64_t(kText));
            h = mix(h, std::uint64_t(std::hash<std::string>{}(t->text())));
            h = mix(h, std::uint64_t(std::hash<std::string>{}(t->fontFamily)));
            h = mix(mix(mix(mix(mix(h, t->fontSize), std::uint64_t(t->color)), std::uint64_t(t->align)),
                        std::uint64_t(t->bold)),
                    t->box);
        } else {
            h = mix(h, std::uint64_t(kOther));
        }
        d.content = h;
        const Rect box = m.apply(render_detail::drawnBounds(o));
        d.box = box.valid() ? Rect{box.x - kPad, box.y - kPad, box.width + 2 * kPad, box.height + 2 * kPad}
                            : Rect::none();
        out_.push_back(std::move(d));
    }

    std::vector<Drawing>& out_;
};

bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Positions (in seq) of a longest strictly increasing subsequence of seq.
std::vector<char> longestIncreasing(const std::vector<std::size_t>& seq) {
    std::vector<std::size_t> tails;  // positions in seq of the smallest tail per length
    std::vector<std::ptrdiff_t> previous(seq.size(), -1);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                   [&](std::size_t pos, std::size_t value) { return seq[pos] < value; });
        if (it != tails.begin()) previous[i] = std::ptrdiff_t(*(it - 1));
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<char> in(seq.size(), 0);
    for (std::ptrdiff_t i = tails.empty() ? -1 : std::ptrdiff_t(tails.back()); i >= 0; i = previous[i])
        in[std::size_t(i)] = 1;
    return in;
}

double area(const PixelBox& b) {
    return double(b.w) * b.h;
}
PixelBox unite(const PixelBox& a, const PixelBox& b) {
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const int r = std::max(a.x + a.w, b.x + b.w), bt = std::max(a.y + a.h, b.y + b.h);
    return {l, t, r - l, bt - t};
}
double overlap(const PixelBox& a, const PixelBox& b) {
    const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? double(w) * h : 0;
}
// Pixels a merge draws that neither box needed.
double mergeCost(const PixelBox& a, const PixelBox& b) {
    return area(unite(a, b)) - (area(a) + area(b) - overlap(a, b));
}

}  // namespace

bool Drawing::samePixelsAs(const Drawing& o) const {
    return matrix == o.matrix && alpha == o.alpha && context == o.context && content == o.content &&
           sameOwner(art, o.art);
}

std::vector<Drawing> snapshot(const DisplayObject& root, const Matrix& base) {
    std::vector<Drawing> out;
    Walk walk(out);
    // The root is drawn in its own space: its own transform, alpha and visibility do not apply.
    walk.content(root, base, 1.0, 0, false);
    return out;
}

std::vector<Rect> changedBoxes(const std::vector<Drawing>& before, std::vector<Drawing>& after) {
    std::vector<Rect> boxes;
    std::unordered_map<const DisplayObject*, std::size_t> where;
    where.reserve(before.size());
    for (std::size_t j = 0; j < before.size(); ++j) where.emplace(before[j].object, j);
    std::vector<char> matched(before.size(), 0);
    std::vector<std::size_t> keptOrder;  // old positions of unchanged drawings, in the new order
    std::vector<std::size_t> keptAt;     // and their new positions
    for (std::size_t i = 0; i < after.size(); ++i) {
        Drawing& now = after[i];
        auto found = where.find(now.object);
        if (found == where.end() || matched[found->second]) {
            boxes.push_back(now.box);
            continue;
        }
        const Drawing& was = before[found->second];
        matched[found->second] = 1;
        if (!now.samePixelsAs(was)) {
            boxes.push_back(was.box);
            boxes.push_back(now.box);
            continue;
        }
        if (was.provisional && was.refreshes < kMaxRefreshes) {
            now.refreshes = was.refreshes + 1;
            boxes.push_back(now.box);
            continue;
        }
        keptOrder.push_back(found->second);
        keptAt.push_back(i);
    }
    for (std::size_t j = 0; j < before.size(); ++j)
        if (!matched[j]) boxes.push_back(before[j].box);
    // Unchanged drawings that changed places in the paint order: those outside the longest run
    // that kept its order are drawn again.
    const std::vector<char> inOrder = longestIncreasing(keptOrder);
    for (std::size_t k = 0; k < keptOrder.size(); ++k)
        if (!inOrder[k]) boxes.push_back(after[keptAt[k]].box);
    std::erase_if(boxes, [](const Rect& r) { return !r.valid() || r.isEmpty(); });
    return boxes;
}

std::vector<PixelBox> coverBoxes(const std::vector<Rect>& boxes, int screenW, int screenH) {
    std::vector<PixelBox> out;
    const double screen = double(screenW) * screenH;
    double raw = 0;
    for (const Rect& r : boxes) {
        if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.right()) &&
              std::isfinite(r.bottom())))
            return {{0, 0, screenW, screenH}};
        const double l = std::max(0.0, std::floor(r.x)), t = std::max(0.0, std::floor(r.y));
        const double rr = std::min(double(screenW), std::ceil(r.right()));
        const double b = std::min(double(screenH), std::ceil(r.bottom()));
        if (rr > l && b > t) {
            out.push_back({int(l), int(t), int(rr - l), int(b - t)});
            raw += area(out.back());
        }
    }
    // A new screen or scene: no need to look for a tighter cover.
    if (out.size() > 4 * kMaxBoxes && raw > kFullScreenShare * screen) return {{0, 0, screenW, screenH}};
    // Merge what costs little to merge, until nothing more does. Boxes that overlap only at a
    // corner or along an edge stay apart: the frame is clipped to their union, so no pixel is
    // drawn twice, and the box round both could be several times what they cover.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j)
                if (mergeCost(out[i], out[j]) <= kCheapMerge) {
                    out[i] = unite(out[i], out[j]);
                    out.erase(out.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
    }
    while (out.size() > kMaxBoxes) {
        std::size_t bi = 0, bj = 1;
        double best = mergeCost(out[0], out[1]);
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j)
                if (double c = mergeCost(out[i], out[j]); c < best) best = c, bi = i, bj = j;
        out[bi] = unite(out[bi], out[bj]);
        out.erase(out.begin() + std::ptrdiff_t(bj));
    }
    double total = 0;
    for (const auto& b : out) total += area(b);
    if (total > kFullScreenShare * screen) return {{0, 0, screenW, screenH}};
    return out;
}

}  // namespace rt::redraw_detail
