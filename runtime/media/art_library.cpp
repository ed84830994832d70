// library.json → checked symbols and sounds. See art/README.md for the format.
#include "art_library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "art_json.h"
#include "png_image.h"
#include "vector_graphic_document.h"

namespace rt::art_detail {

namespace {

constexpr int kFormat = 1;
constexpr const char* kLibraryFile = "library.json";
// Real art nests a handful of symbols deep and makes at most a few hundred objects per symbol;
// past these a crafted library would exhaust the stack or memory when loaded or made.
constexpr std::size_t kMaxNesting = 64;
constexpr std::size_t kMaxObjectsPerSymbol = 100000;
// Pixels a pack's pictures and graphics keep once loaded (a full-screen picture is a few MiB).
constexpr std::size_t kMaxPixelBytes = std::size_t(128) << 20;
// Decoded samples a pack's sounds keep (a minute of music is about 10 MiB).
constexpr std::size_t kMaxSoundBytes = std::size_t(128) << 20;

// Also applied to documentClass and to the symbol a child names, so one rule covers a symbol's
// definition and the references to it. "Hero_2" passes; "2Hero", "Hero-2" and the empty string do
// not. The casts matter because isdigit and isalnum are undefined for negative char values, which
// bytes above 127 can be.
bool isClassName(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Paths inside a pack are plain relative paths, so that a folder pack can never reach outside
// its folder whatever its library says.
bool isSafePath(const std::string& p) {
    // A backslash is refused anywhere because some platforms treat it as a separator, and the
    // split below looks at '/' alone.
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    // The test is <= so that the empty part after a trailing slash is looked at too. For "a/" the
    // second round has start 2 and size 2, finds an empty part and refuses; for "a/b" start ends
    // at 4, past size 3, and the loop stops.
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// A value that is not a list already fails in size(), so the message here covers lists of the
// wrong length.
Point readPoint(const ArtField& f) {
    if (f.size() != 2) f.fail("must be a list of two numbers [x, y]");
    return {f.at(0).number(), f.at(1).number()};
}

// A zero width or height passes here. The text branch of readChild adds its own isEmpty() check,
// while a marker's box is taken as read.
Rect readBox(const ArtField& f) {
    if (f.size() != 4) f.fail("must be a list of four numbers [x, y, width, height]");
    Rect r{f.at(0).number(), f.at(1).number(), f.at(2).number(), f.at(3).number()};
    if (r.width < 0 || r.height < 0) f.fail("has a negative width or height");
    return r;
}

Ease readEase(const ArtField& f) {
    // Built on the first call and shared afterwards. The names are repeated by hand in the failure
    // message below, so a new ease has to be added in both places.
    static const std::map<std::string, Ease> eases = {
        {"linear", Ease::Linear},       {"quadIn", Ease::QuadIn},      {"quadOut", Ease::QuadOut},
        {"quadInOut", Ease::QuadInOut}, {"backIn", Ease::BackIn},      {"backOut", Ease::BackOut},
        {"backInOut", Ease::BackInOut}, {"bounceOut", Ease::BounceOut}};
    std::string name = f.string();
    auto it = eases.find(name);
    if (it == eases.end())
        f.fail(
            "\"" + name +
            "\" is not an ease (linear, quadIn, quadOut, quadInOut, backIn, backOut, backInOut, bounceOut)");
    return it->second;
}

// Overrides the given placement with what the field states.
Placement readPlacement(const ArtField& f, Placement p, bool allowVisible = true) {
    // A matrix sets position, scale and rotation as a whole, so stating any of those beside it is
    // refused rather than letting one win. Alpha and visible are not part of a matrix and are
    // still read further down.
    if (f.has("matrix")) {
        for (const char* k : {"x", "y", "scale", "scaleX", "scaleY", "rotation"})
            if (f.has(k)) f.get(k).fail("cannot be given together with \"matrix\"");
        ArtField m = f.get("matrix");
        if (m.size() != 6) m.fail("must be a list of six numbers [a, b, c, d, tx, ty]");
        double a = m.at(0).number(), b = m.at(1).number(), c = m.at(2).number(), d = m.at(3).number();
        // The lengths of the two axis vectors are the scales, and the direction of the first is
        // the rotation. For [0, 2, -3, 0, 10, 20] this gives scaleX 2, scaleY 3, rotation 90 and
        // position (10, 20). Near-zero lengths are refused because a flattened axis has no
        // direction to take a rotation from.
        double sx = std::hypot(a, b), sy = std::hypot(c, d);
        if (sx < 1e-9 || sy < 1e-9) m.fail("squashes the child flat");
        // Our display objects have no skew; a skewed matrix could not be shown as drawn.
        if (std::abs(a * c + b * d) > 1e-6 * sx * sy) m.fail("has a skew, which display objects cannot show");
        // A negative determinant means the axes are mirrored. For [-1, 0, 0, 1, 0, 0] it is -1, so
        // the result is scaleX 1, scaleY -1 and rotation 180, which is the same picture as a flip
        // along x.
        if (a * d - b * c < 0) sy = -sy;  // a mirror is kept on the y axis
        p.x = m.at(4).number();
        p.y = m.at(5).number();
        p.scaleX = sx;
        p.scaleY = sy;
        p.rotation = std::atan2(b, a) * 180.0 / M_PI;
    }
    if (f.has("x")) p.x = f.get("x").number();
    if (f.has("y")) p.y = f.get("y").number();
    // The order lets the single-axis keys refine the common one: scale 2 with scaleY 3 gives
    // scaleX 2 and scaleY 3. Read the other way round, scale would overwrite them.
    if (f.has("scale")) p.scaleX = p.scaleY = f.get("scale").number();
    if (f.has("scaleX")) p.scaleX = f.get("scaleX").number();
    if (f.has("scaleY")) p.scaleY = f.get("scaleY").number();
    if (f.has("rotation")) p.rotation = f.get("rotation").number();
    if (f.has("alpha")) p.alpha = f.get("alpha").numberIn(0, 1);
    if (f.has("visible")) {
        if (!allowVisible) f.get("visible").fail("cannot be tweened");
        p.visible = f.get("visible").boolean();
    }
    return p;
}

// Turns one pack into one Library and is used for a single load(). Definitions are first gathered
// in defs_, then build() makes each symbol, going down into the symbols its children name before
// it finishes itself. Graphics and pictures are shared through caches, and pixel and sample totals
// run across the whole pack. A failure is thrown straight out of load(), so state left half
// changed by it is not used again.
class Loader {
  public:
    Loader(const std::string& pack, const FileSource& files) : pack_(pack), files_(files) {}

    std::shared_ptr<const Library> load() {
        auto text = files_.read(kLibraryFile);
        if (!text) throw ArtError(pack_, "", kLibraryFile, "is missing from the pack");
        // The two special types derive from std::runtime_error, so they have to be caught ahead of
        // std::exception or their path would be lost. No ArtField exists yet at this point, which
        // is why the ArtErrors are put together by hand.
        try {
            root_ = parseStrictJson(*text);
        } catch (const DuplicateKey& e) {
            throw ArtError(pack_, symbolOfPath(e.path), e.path,
                           "is given twice in its object; only one can count");
        } catch (const TooDeep& e) {
            throw ArtError(pack_, symbolOfPath(e.path), e.path, std::string("is ") + e.what());
        } catch (const std::exception& e) {
            throw ArtError(pack_, "", kLibraryFile, std::string("is not valid JSON: ") + e.what());
        }
        // The root field has an empty path, so join() gives its members plain names such as
        // "symbols" rather than ".symbols". It points into root_, which must not change from here
        // on.
        ArtField root(pack_, "", root_, "");
        if (!root.isObject()) root.fail("library.json must hold an object");
        root.allowOnly({"format", "comment", "documentClass", "symbols", "sounds"});
        // The format has to match exactly; a lower number is refused just as a higher one is.
        if (root.get("format").integer() != kFormat)
            root.get("format").fail("is not " + std::to_string(kFormat) + ", the format this game reads");

        auto library = std::make_shared<Library>();
        library->packName = pack_;
        if (root.has("documentClass")) library->documentClass = className(root.get("documentClass"));

        ArtField symbols = root.get("symbols");
        symbols.forEachMember([&](const std::string& name, const ArtField& def) {
            if (!isClassName(name))
                def.forSymbol(name).fail("\"" + name + "\" is not a class name (letters, digits and _)");
            // Storing the field under the symbol's own name makes every later failure inside the
            // definition report that symbol. ArtField has no default constructor, so the map is
            // filled with emplace and read with at().
            defs_.emplace(name, def.forSymbol(name));
        });
        // This runs after all definitions are collected, because a child may name a symbol that
        // comes later in the map. A symbol already made as somebody's child comes straight back
        // from built_.
        for (auto& [name, def] : defs_) library->symbols[name] = build(name);

        if (root.has("sounds")) {
            root.get("sounds").forEachMember([&](const std::string& name, const ArtField& def) {
                // Sound names are not held to the class name rule; loadSound only asks that they
                // are not empty.
                library->sounds[name] = loadSound(name, def.forSymbol(name));
            });
        }
        return library;
    }

  private:
    // Recovers the symbol's name from an error path: "symbols.Hero.children[0]" gives "Hero", cut
    // at whichever of '.' or '[' comes first. With neither, both finds return npos and the whole
    // rest is the name. Paths outside "symbols." give an empty name.
    static std::string symbolOfPath(const std::string& path) {
        const std::string prefix = "symbols.";
        if (path.rfind(prefix, 0) != 0) return "";
        std::string rest = path.substr(prefix.size());
        return rest.substr(0, std::min(rest.find('.'), rest.find('[')));
    }

    std::string className(const ArtField& f) const {
        std::string name = f.string();
        if (!isClassName(name)) f.fail("\"" + name + "\" is not a class name (letters, digits and _)");
        return name;
    }

    // Reads a file the library names and reports failures against the field that named it. The
    // path check comes first, so a refused path never reaches the file source.
    std::string readFile(const ArtField& f, const std::string& path) {
        if (!isSafePath(path)) f.fail("\"" + path + "\" is not a plain relative path inside the pack");
        auto data = files_.read(path);
        if (!data) f.fail("names \"" + path + "\", which is not in the pack");
        return *data;
    }

    // Makes a symbol once and hands the same object to all who ask again. It recurses through
    // readChild, so building_ holds the chain of symbols begun but not finished, outermost first.
    // The caller must know that the name is in defs_, since at() would otherwise throw an error
    // that names no field.
    std::shared_ptr<const Symbol> build(const std::string& name) {
        if (auto it = built_.find(name); it != built_.end()) return it->second;
        const ArtField& def = defs_.at(name);
        // A symbol that holds itself, directly or further down, would be made for ever.
        if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
            // With A holding B and B holding A, building_ is A, B when A is asked for again, and
            // the message reads "A > B > A".
            std::string chain;
            for (auto& n : building_) chain += n + " > ";
            def.fail("holds itself (" + chain + name + ")");
        }
        if (building_.size() >= kMaxNesting)
            def.fail("is nested more than " + std::to_string(kMaxNesting) + " symbols deep (" +
                     nestingChain(name) + ")");
        // Pushed before the children are read, so that a child naming this symbol is seen as a
        // loop, and popped once they are done, so that a sibling may use the same symbol again.
        building_.push_back(name);
        auto symbol = std::make_shared<Symbol>();
        symbol->info.className = name;
        std::string kind = def.get("kind").string();
        if (kind == "sprite")
            buildSprite(def, *symbol);
        else if (kind == "clip")
            buildClip(def, *symbol);
        else
            def.get("kind").fail("must be \"sprite\" or \"clip\", not \"" + kind + "\"");
        building_.pop_back();
        if (symbol->objectCount > kMaxObjectsPerSymbol)
            def.fail("would make more than " + std::to_string(kMaxObjectsPerSymbol) + " display objects");
        // Stored only after the count check, so a symbol found in built_ is complete and within
        // the object limit.
        built_[name] = symbol;
        return symbol;
    }

    // The outer end and the inner end of the chain of symbols being built.
    std::string nestingChain(const std::string& innermost) const {
        std::string chain;
        // With more than six names, the first three and last three are kept. For 64 names, i jumps
        // from 3 to 61 after the dots, so names 0 to 2 and 61 to 63 are shown, followed by the
        // innermost.
        for (std::size_t i = 0; i < building_.size(); ++i) {
            if (i == 3 && building_.size() > 6) {
                chain += "... > ";
                i = building_.size() - 3;
            }
            chain += building_[i] + " > ";
        }
        return chain + innermost;
    }

    // Objects made for one child: its own symbol's, or one (a bitmap with an origin has a holder).
    static std::size_t objectsOf(const ChildDef& c) {
        // The child's symbol has been through build() already, so its count is final and includes
        // everything nested in it.
        if (c.symbol) return c.symbol->objectCount;
        return c.kind == ChildDef::Kind::Bitmap && c.origin != Point{} ? 2 : 1;
    }

    void buildSprite(const ArtField& def, Symbol& symbol) {
        def.allowOnly({"kind", "comment", "children"});
        symbol.info.kind = ArtSymbolInfo::Kind::Sprite;
        Names names;
        if (def.has("children")) {
            ArtField children = def.get("children");
            for (std::size_t i = 0; i < children.size(); ++i) {
                ArtField c = children.at(i);
                c.allowOnly(childKeys(false));
                symbol.children.push_back(readChild(c, names));
                const ChildDef& child = symbol.children.back();
                // The sum is held at one past the limit: still enough for build() to refuse the
                // symbol, yet too small to overflow however many children follow. Two children of
                // 60000 objects each end at 100001, not 120000.
                symbol.objectCount =
                    std::min(symbol.objectCount + objectsOf(child), kMaxObjectsPerSymbol + 1);
                // A sprite has a single frame, so each child is listed as present on frames 1 to
                // 1. The name may still be empty here and is filled in below.
                symbol.info.children.push_back(
                    {child.name, child.symbol ? child.symbol->info.className : "", {{1, 1}}});
            }
        }
        // Pointers are taken only once the vector has stopped growing, since push_back can move
        // its elements. Defaults also have to wait until every stated name has been claimed.
        std::vector<ChildDef*> all;
        for (auto& c : symbol.children) all.push_back(&c);
        names.assignDefaults(all, nextInstance_);
        for (std::size_t i = 0; i < symbol.children.size(); ++i)
            symbol.info.children[i].name = symbol.children[i].name;
    }

    void buildClip(const ArtField& def, Symbol& symbol) {
        def.allowOnly({"kind", "comment", "frames", "layers", "labels", "actions"});
        symbol.info.kind = ArtSymbolInfo::Kind::Clip;
        auto timeline = std::make_shared<Timeline>();
        const int frames = def.get("frames").integerIn(1, 1000000);
        timeline->frameCount = frames;
        symbol.info.frameCount = frames;

        // Labels are read ahead of actions because a goto may name a label, which frameOrLabel
        // looks up in this map.
        if (def.has("labels")) {
            def.get("labels").forEachMember([&](const std::string& label, const ArtField& f) {
                if (label.empty()) f.fail("a frame label must not be empty");
                timeline->labels[label] = f.integerIn(1, frames);
            });
        }
        if (def.has("actions")) {
            def.get("actions").forEachMember([&](const std::string& key, const ArtField& f) {
                int frame = frameKey(f, key, frames);
                auto& list = timeline->actions[frame];
                // A frame takes one action or a list of them, kept in the order written. An empty
                // list still leaves an entry for its frame, with nothing in it.
                if (f.isArray()) {
                    for (std::size_t i = 0; i < f.size(); ++i) list.push_back(readAction(f.at(i), *timeline));
                } else {
                    list.push_back(readAction(f, *timeline));
                }
            });
        }

        Names names;
        // Held by shared_ptr because each child is later captured by its track's make function,
        // which keeps it alive after loading, and because the pointers handed to assignDefaults
        // then do not depend on this vector's storage.
        std::vector<std::shared_ptr<ChildDef>> defs;
        if (def.has("layers")) {
            ArtField layers = def.get("layers");
            for (std::size_t i = 0; i < layers.size(); ++i) {
                ArtField layer = layers.at(i);
                layer.allowOnly(childKeys(true));
                auto child = std::make_shared<ChildDef>(readChild(layer, names));
                // Every layer counts, even when the spans of two layers never share a frame, so
                // the total is an upper bound on what is shown at once.
                symbol.objectCount =
                    std::min(symbol.objectCount + objectsOf(*child), kMaxObjectsPerSymbol + 1);
                TimelineTrack track;
                track.spans = readSpans(layer, *child, frames);
                timeline->tracks.push_back(std::move(track));
                defs.push_back(child);
            }
        }
        std::vector<ChildDef*> all;
        for (auto& d : defs) all.push_back(d.get());
        names.assignDefaults(all, nextInstance_);
        // defs and tracks were filled in the same loop and so match by index. Track names are
        // copied here, after the defaults, because an unnamed layer had no name when its track was
        // made.
        for (std::size_t i = 0; i < defs.size(); ++i) {
            auto& track = timeline->tracks[i];
            track.name = defs[i]->name;
            std::shared_ptr<const ChildDef> made = defs[i];
            track.make = [made] { return instantiate(*made); };
            ArtSymbolInfo::Child info{track.name, made->symbol ? made->symbol->info.className : "", {}};
            for (auto& s : track.spans) info.frames.emplace_back(s.first, s.last);
            symbol.info.children.push_back(std::move(info));
        }
        // The description in info shares the timeline that the symbol plays, rather than holding a
        // second one.
        symbol.timeline = timeline;
        symbol.info.timeline = timeline;
    }

    // JSON keys are text, so frame numbers arrive as digits. At most eight of them are accepted,
    // which keeps std::stoi within an int; anything else becomes 0 and fails the range check.
    // Leading zeros are allowed, so "7" and "07" both mean frame 7 and their actions join one
    // list.
    static int frameKey(const ArtField& f, const std::string& key, int frames) {
        bool digits = !key.empty() && key.size() < 9 && std::all_of(key.begin(), key.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        int frame = digits ? std::stoi(key) : 0;
        if (frame < 1 || frame > frames)
            f.fail("\"" + key + "\" is not a frame number of this clip (1.." + std::to_string(frames) + ")");
        return frame;
    }

    static int frameOrLabel(const ArtField& f, const Timeline& timeline) {
        // A string is taken as a label even when it looks like a number: "5" needs a label called
        // "5", while the number 5 means the frame.
        if (f.isString()) {
            std::string label = f.string();
            auto it = timeline.labels.find(label);
            if (it == timeline.labels.end()) f.fail("\"" + label + "\" is not a frame label of this clip");
            return it->second;
        }
        return f.integerIn(1, timeline.frameCount);
    }

    static FrameAction readAction(const ArtField& f, const Timeline& timeline) {
        FrameAction action;
        if (f.isString()) {
            if (f.string() != "stop")
                f.fail("\"" + f.string() + "\" is not an action (\"stop\" or an object)");
            action.kind = FrameAction::Kind::Stop;
            return action;
        }
        f.allowOnly({"stop", "gotoAndPlay", "gotoAndStop", "dispatch"});
        // Together with allowOnly, a size of one means that exactly one of the four keys is there.
        // That is why the last branch below can take dispatch without testing for it.
        if (f.json().size() != 1)
            f.fail("an action must hold exactly one of stop, gotoAndPlay, gotoAndStop, dispatch");
        if (f.has("stop")) {
            if (!f.get("stop").boolean()) f.get("stop").fail("must be true");
            action.kind = FrameAction::Kind::Stop;
        } else if (f.has("gotoAndPlay")) {
            action.kind = FrameAction::Kind::GotoAndPlay;
            action.frame = frameOrLabel(f.get("gotoAndPlay"), timeline);
        } else if (f.has("gotoAndStop")) {
            action.kind = FrameAction::Kind::GotoAndStop;
            action.frame = frameOrLabel(f.get("gotoAndStop"), timeline);
        } else {
            action.kind = FrameAction::Kind::Dispatch;
            action.eventName = f.get("dispatch").nonEmptyString();
        }
        return action;
    }

    // Spans must be in frame order and must not overlap, but gaps are allowed: after [1, 5], a
    // span at 5 is refused while one at 6 or 9 is accepted. The layer's own placement is the
    // starting point for the first span.
    std::vector<TimelineTrack::Span> readSpans(const ArtField& layer, const ChildDef& child, int frames) {
        std::vector<TimelineTrack::Span> spans;
        if (!layer.has("spans")) {
            // A layer without spans holds its child on every frame.
            TimelineTrack::Span all;
            all.first = 1;
            all.last = frames;
            all.start = all.end = child.placement;
            spans.push_back(all);
            return spans;
        }
        ArtField list = layer.get("spans");
        if (list.size() == 0) list.fail("must hold at least one span (leave it out to cover every frame)");
        Placement previous = child.placement;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ArtField f = list.at(i);
            f.allowOnly({"frames", "comment", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha",
                         "visible", "matrix", "tweenTo", "ease"});
            TimelineTrack::Span span;
            ArtField range = f.get("frames");
            if (range.isArray()) {
                if (range.size() != 2) range.fail("must be a frame number or a list [first, last]");
                span.first = range.at(0).integerIn(1, frames);
                span.last = range.at(1).integerIn(1, frames);
                if (span.last < span.first) range.fail("ends before it starts");
            } else {
                span.first = span.last = range.integerIn(1, frames);
            }
            if (!spans.empty() && span.first <= spans.back().last)
                range.fail("overlaps or comes before the span above it (frames " +
                           std::to_string(spans.back().first) + ".." + std::to_string(spans.back().last) +
                           "); a layer's spans go in frame order");
            // A new span starts where the last one ended, the way a new keyframe does.
            span.start = readPlacement(f, previous);
            // Without tweenTo, start and end are equal, so the placement simply holds for the
            // whole span.
            span.end = span.start;
            if (f.has("tweenTo")) {
                ArtField to = f.get("tweenTo");
                to.allowOnly({"x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha"});
                // The target begins as a copy of the start, so only what tweenTo states changes.
                // From x 0 and alpha 0.5, a tweenTo of x 100 ends at x 100 with alpha still 0.5.
                span.end = readPlacement(to, span.start, false);
                span.tweened = true;
                if (f.has("ease")) span.ease = readEase(f.get("ease"));
            } else if (f.has("ease")) {
                f.get("ease").fail("needs \"tweenTo\"");
            }
            // Carries the end of the tween, not its start, into the next span. If this one moves x
            // from 0 to 100, a following span that states no x starts at 100.
            previous = span.end;
            spans.push_back(span);
        }
        return spans;
    }

    static std::initializer_list<const char*> childKeys(bool layer) {
        // The lists are static because a returned initializer_list only refers to its array and
        // does not own it; a local one would leave the caller with a dangling list. The two differ
        // by "spans" alone, so a new child key belongs in both.
        static const std::initializer_list<const char*> child = {
            "name",    "comment", "x",      "y",     "scale",   "scaleX", "scaleY", "rotation",  "alpha",
            "visible", "matrix",  "symbol", "svg",   "graphic", "bitmap", "origin", "smoothing", "text",
            "font",    "size",    "color",  "align", "bold",    "box",    "marker"};
        static const std::initializer_list<const char*> withSpans = {
            "name",    "comment", "x",      "y",     "scale",   "scaleX", "scaleY", "rotation",  "alpha",
            "visible", "matrix",  "symbol", "svg",   "graphic", "bitmap", "origin", "smoothing", "text",
            "font",    "size",    "color",  "align", "bold",    "box",    "marker", "spans"};
        return layer ? withSpans : child;
    }

    // Instance names within one symbol: unique, with defaults for the unnamed.
    class Names {
      public:
        void claim(const ArtField& f, const std::string& name) {
            if (!used_.insert(name).second)
                f.fail("the instance name \"" + name + "\" is used twice in this symbol");
        }
        // Unnamed children are called "instanceN": longer than four characters, so code that
        // treats short names as items never takes them for one, and unique within the symbol.
        void assignDefaults(const std::vector<ChildDef*>& children, int& next) {
            // If a symbol has an unnamed child and one called "instance1", the loop skips to
            // "instance2" for the unnamed one. The counter comes from the Loader and is not reset
            // between symbols, and a nested symbol finished first takes the lower numbers, so a
            // default name depends on build order and can change when the library is edited.
            for (ChildDef* c : children) {
                if (!c->name.empty()) continue;
                std::string name;
                do name = "instance" + std::to_string(next++);
                while (used_.count(name) != 0);
                used_.insert(name);
                c->name = name;
            }
        }

      private:
        std::set<std::string> used_;
    };

    ChildDef readChild(const ArtField& f, Names& names) {
        ChildDef c;
        if (f.has("name")) {
            c.name = f.get("name").nonEmptyString();
            names.claim(f.get("name"), c.name);
        }
        c.placement = readPlacement(f, Placement{});
        // Counting the kinds first means that the branches below can test in any order without one
        // kind hiding another.
        int kinds = 0;
        for (const char* k : {"symbol", "svg", "graphic", "bitmap", "text", "marker"})
            kinds += f.has(k) ? 1 : 0;
        if (kinds != 1) f.fail("a child must have exactly one of symbol, svg, graphic, bitmap, text, marker");
        // The allowed key list is shared by all kinds of child, so each branch uses this to turn
        // away keys that would have no effect on its own kind.
        auto refuse = [&](std::initializer_list<const char*> keys, const char* kind) {
            for (const char* k : keys)
                if (f.has(k)) f.get(k).fail(std::string("does not belong to a ") + kind + " child");
        };
        if (f.has("symbol")) {
            refuse({"origin", "smoothing", "font", "size", "color", "align", "bold", "box"}, "symbol");
            ArtField ref = f.get("symbol");
            std::string name = className(ref);
            // Checked here so that the failure points at the reference; build() assumes the name
            // is known.
            if (defs_.count(name) == 0)
                ref.fail("names the symbol \"" + name + "\", which the pack does not have");
            c.kind = ChildDef::Kind::Instance;
            c.symbol = build(name);
        } else if (f.has("svg") || f.has("graphic")) {
            refuse({"smoothing", "font", "size", "color", "align", "bold", "box"}, "graphic");
            c.kind = ChildDef::Kind::Graphic;
            // Origin is required for graphics and for bitmaps, since get() fails on a missing key.
            c.origin = readPoint(f.get("origin"));
            if (f.has("svg")) {
                ArtField svg = f.get("svg");
                // The prefix keeps inline SVG text and file paths apart in the one cache, so
                // neither can be found under the other's key.
                c.svg = parseSvg(svg, svg.string(), "inline:" + svg.string());
            } else {
                ArtField file = f.get("graphic");
                std::string path = file.string();
                c.svg = parseSvg(file, readFile(file, path), "file:" + path);
            }
        } else if (f.has("bitmap")) {
            refuse({"font", "size", "color", "align", "bold", "box"}, "bitmap");
            c.kind = ChildDef::Kind::Bitmap;
            c.origin = readPoint(f.get("origin"));
            if (f.has("smoothing")) c.smoothing = f.get("smoothing").boolean();
            ArtField file = f.get("bitmap");
            std::string path = file.string();
            // A picture used by several children is decoded once and counts once towards the pixel
            // limit.
            auto it = images_.find(path);
            if (it == images_.end()) {
                // An ArtError raised by readFile or spendPixels already names its field and passes
                // through unchanged; the second handler gives the decoder's own errors a field and
                // a path. The size is taken from the header and charged before decodePng runs, so
                // a picture past the limit is refused before its pixels are unpacked.
                try {
                    std::string bytes = readFile(file, path);
                    int w = 0, h = 0;
                    // Sides out of bounds are refused by the decoder, with their own words.
                    if (png_detail::pngHeaderSize(bytes, w, h) && w <= kMaxPngSide && h <= kMaxPngSide)
                        spendPixels(file, std::size_t(w) * std::size_t(h) * 4);
                    it = images_.emplace(path, decodePng(bytes)).first;
                } catch (const ArtError&) {
                    throw;
                } catch (const std::exception& e) {
                    file.fail("\"" + path + "\": " + e.what());
                }
            }
            c.image = it->second;
        } else if (f.has("text")) {
            refuse({"origin", "smoothing"}, "text");
            c.kind = ChildDef::Kind::Text;
            c.text.text = f.get("text").string();
            if (f.has("font")) c.text.font = f.get("font").nonEmptyString();
            if (f.has("size")) c.text.size = f.get("size").numberIn(1, 500);
            if (f.has("color")) c.text.color = f.get("color").color();
            if (f.has("bold")) c.text.bold = f.get("bold").boolean();
            if (f.has("align")) {
                std::string a = f.get("align").string();
                if (a == "left")
                    c.text.align = TextField::Align::Left;
                else if (a == "center")
                    c.text.align = TextField::Align::Center;
                else if (a == "right")
                    c.text.align = TextField::Align::Right;
                else
                    f.get("align").fail("must be \"left\", \"center\" or \"right\", not \"" + a + "\"");
            }
            c.text.box = readBox(f.get("box"));
            // Unlike a marker, text must have a box, and one that covers some area.
            if (c.text.box.isEmpty()) f.get("box").fail("a text box needs a width and a height");
        } else {
            refuse({"origin", "smoothing", "font", "size", "color", "align", "bold"}, "marker");
            if (!f.get("marker").boolean()) f.get("marker").fail("must be true");
            c.kind = ChildDef::Kind::Marker;
            // The box is optional for a marker; when it is left out, c.box keeps its default.
            if (f.has("box")) c.box = readBox(f.get("box"));
        }
        return c;
    }

    void spendPixels(const ArtField& f, std::size_t bytes) {
        // Written as a subtraction so that the sum cannot overflow; the first test keeps that
        // subtraction from going below zero. A 2048 by 2048 picture takes 16 MiB, so eight of them
        // fill the 128 MiB exactly and a ninth is refused.
        if (bytes > kMaxPixelBytes || pixelBytes_ > kMaxPixelBytes - bytes)
            f.fail("takes the pack's pictures past the " + std::to_string(kMaxPixelBytes >> 20) +
                   " MiB of pixels a pack may hold");
        pixelBytes_ += bytes;
    }

    std::shared_ptr<SvgDocument> parseSvg(const ArtField& f, const std::string& source,
                                          const std::string& key) {
        // Each graphic is read once per pack; every instance shares the document. One whose
        // root states its size plainly is only measured now and parsed when first drawn.
        if (auto it = svgs_.find(key); it != svgs_.end()) return it->second;
        std::shared_ptr<SvgDocument> doc;
        try {
            const std::string what =
                key.rfind("file:", 0) == 0 ? "graphic \"" + key.substr(5) + "\"" : "an inline graphic";
            doc = SvgDocument::deferred(source,
                                        "art pack \"" + pack_ + "\", symbol \"" + f.symbol() + "\", " + what);
            // An empty result from deferred() means that the graphic is parsed now, so its errors
            // come out while loading. For a deferred one, the text passed above names the symbol
            // that used the graphic first, even when others share it.
            if (!doc) doc = VectorGraphic::parse(source);
        } catch (const std::exception& e) {
            f.fail(std::string("the SVG is broken: ") + e.what());
        }
        if (!doc) f.fail("the SVG is broken");
        // Charged to the same total as the bitmaps, and once per document, because a cached one
        // returns earlier.
        spendPixels(f, doc->coverageBytes());
        svgs_[key] = doc;
        return doc;
    }

    std::shared_ptr<const SoundData> loadSound(const std::string& name, const ArtField& def) {
        if (name.empty()) def.fail("a sound needs a name");
        std::string path;
        // The field that failures point at: the sound itself in the short form, or its "ogg" or
        // "wav" member in the object form.
        ArtField where = def;
        bool ogg = false;
        if (def.isString()) {
            path = def.string();
            // Only a lower-case ".ogg" ending with something before it selects Ogg Vorbis in the
            // short form; every other path is read as a WAV.
            ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
        } else {
            def.allowOnly({"wav", "ogg", "recipe", "comment"});
            if (def.has("recipe"))
                def.get("recipe").fail(
                    "is a sound recipe, which only the pack builder reads; pack this folder with artpack");
            // An object with neither key falls to get("wav"), which fails because the key is
            // required.
            ogg = def.has("ogg");
            if (ogg && def.has("wav"))
                def.get("ogg").fail("a sound is either a WAV or an Ogg Vorbis file, not both");
            where = def.get(ogg ? "ogg" : "wav");
            path = where.string();
        }
        std::string bytes = readFile(where, path);
        std::shared_ptr<const SoundData> sound;
        try {
            // Music is long: its headers are checked now and it is decoded when first played.
            if (ogg)
                sound = openOggVorbis(std::make_shared<const std::string>(std::move(bytes)), name,
                                      "art pack \"" + pack_ + "\", file \"" + path + "\"");
            else
                sound = decodeWav(bytes, name);
        } catch (const std::exception& e) {
            where.fail("\"" + path + "\" is not a usable sound: " + e.what());
        }
        // Counted at the length a sound states, before a deferred one is decoded.
        const std::size_t soundBytes = sound->frames() * std::size_t(sound->channels) * sizeof(std::int16_t);
        // soundBytes_ never passes the limit, so the subtraction cannot wrap round. A minute of
        // stereo at 44100 Hz is 44100 * 60 * 2 * 2, or 10584000 bytes. Sounds have no cache, so
        // two names for one file are charged twice.
        if (soundBytes > kMaxSoundBytes - soundBytes_)
            where.fail("takes the pack's sounds past the " + std::to_string(kMaxSoundBytes >> 20) +
                       " MiB of samples a pack may hold");
        soundBytes_ += soundBytes;
        return sound;
    }

    // Both references belong to the caller of loadLibrary and must outlive the Loader. The fields
    // in defs_ also point at this pack name.
    const std::string& pack_;
    const FileSource& files_;
    // Owns the parsed JSON that every ArtField points into, so it must stay in place and unchanged
    // while defs_ is in use.
    Json root_;
    std::map<std::string, ArtField> defs_;
    std::map<std::string, std::shared_ptr<const Symbol>> built_;
    // The symbols now being built, used for finding loops and measuring depth. It is empty again
    // whenever an outermost build() returns normally.
    std::vector<std::string> building_;
    std::map<std::string, std::shared_ptr<SvgDocument>> svgs_;
    std::map<std::string, std::shared_ptr<const Image>> images_;
    int nextInstance_ = 1;
    std::size_t pixelBytes_ = 0;
    std::size_t soundBytes_ = 0;
};

}  // namespace

// The Loader lives only for this call; its caches and totals go with it, so each pack starts with
// fresh limits.
std::shared_ptr<const Library> loadLibrary(const std::string& packName, const FileSource& files) {
    return Loader(packName, files).load();
}

}  // namespace rt::art_detail
