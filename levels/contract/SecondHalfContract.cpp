#include "contract/SecondHalfContract.h"

#include <initializer_list>
#include <vector>

namespace levels {

namespace {

using Symbol = rt::ArtContract::Symbol;
using Kind = Symbol::Kind;

// Care tools show their status on exactly four frames: resting, not usable, held, at work.
constexpr int TOOL_FRAMES = 4;
// A care spot runs from untouched (frame 1) to clean (its last frame).
constexpr int SPOT_MIN_FRAMES = 2;
// Chosen: the curtains (boxMc) open over frames 2 to 22 and stop there, leaving the middle open.
constexpr int CURTAIN_FRAMES = 22;

// Every spot of each picture, by the tool that serves it. Chosen: three spots for each of
// tool4 to tool6 and a single tool7 spot, dirty7_1, which the scene hides once the bone panel is
// done (a further tool7 spot would stay on show after its reset); two spots for each bone-panel
// tool; one for tool11, two for each of tool9, tool10, tool12 and tool13. Every spot belongs to
// one of the scene's tools, or the scene could never end. Chosen: each tool's spots are numbered
// nearest its tray first, so a tool on its way to its first spot passes over no later one.
const std::vector<std::string> SCENE_TWO_SPOTS = {"dirty4_1", "dirty4_2", "dirty4_3", "dirty5_1", "dirty5_2",
                                                  "dirty5_3", "dirty6_1", "dirty6_2", "dirty6_3", "dirty7_1"};
const std::vector<std::string> BONE_PANEL_SPOTS = {"dirty1_1", "dirty1_2", "dirty2_1", "dirty2_2"};
const std::vector<std::string> SCENE_THREE_SPOTS = {"dirty9_1",  "dirty9_2",  "dirty10_1",
                                                    "dirty10_2", "dirty11_1", "dirty12_1",
                                                    "dirty12_2", "dirty13_1", "dirty13_2"};

std::vector<std::string> prefixed(const std::string& prefix, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(prefix + n);
    return out;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> out;
    for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
}

// A control in one of the left tray's round slots (radius 33 about its origin).
constexpr rt::Rect ROUND_SLOT{-33, -33, 66, 66};

// The art's own classes behind the instances the code drives: the contract checks frame counts
// and scripts per class, so these names are part of it. slot: where a press must pick the tool
// up, the round slot it rests in or the cell its picture fills on its board.
Symbol tool(const std::string& className, rt::Rect slot, bool badge = false) {
    Symbol s{.className = className, .kind = Kind::Clip, .frames = TOOL_FRAMES, .children = {"hit_mc"}};
    // Chosen: every tool has a hit_mc, its working end, so catching a spot does not depend on
    // where the tool's origin lies; it sits on the part that does the work on every frame.
    s.boxes = {"hit_mc"};
    s.workingPoint = "hit_mc";
    s.pressArea = slot;
    if (badge) s.children.push_back("getfree_mc");
    return s;
}

Symbol spot(const std::string& className) {
    return {.className = className, .kind = Kind::Clip, .minFrames = SPOT_MIN_FRAMES, .boxes = {""}};
}

// A direct child of a tray that has no role still has to be a clip: the scene sends every
// child of its trays to frame 1.
Symbol trayClip(const std::string& className) {
    return {.className = className, .kind = Kind::Clip};
}

void addSceneTwo(std::vector<Symbol>& out, const std::string& p) {
    out.push_back({.className = p + "bg2", .boxes = {""}});
    // The mother lying in bed; every spot's box is hit-tested against the tools.
    out.push_back({.className = p + "body2",
                   .kind = Kind::Clip,
                   .children = SCENE_TWO_SPOTS,
                   .boxes = joined({{""}, SCENE_TWO_SPOTS})});
    for (const char* s : {"Two_dirtSmudge", "Two_waterDrops", "Two_itchyPatch", "Two_soreKnee"})
        out.push_back(spot(s));
    // Two pages of one design width each once scaled: its bounds set the scale.
    out.push_back({.className = p + "toolMc2",
                   .kind = Kind::Clip,
                   .children = {"tool4", "tool5", "tool6", "tool7", "tool7/getfree_mc"},
                   .boxes = {""}});
    out.push_back(trayClip("Two_trayBoard"));
    out.push_back(tool("Two_sponge", {-42, -33, 84, 66}));
    out.push_back(tool("Two_towel", {-44, -35, 88, 70}));
    out.push_back(tool("Two_creamTube", {-46, -27, 92, 54}));
    out.push_back(tool("Two_boneScanner", {-34, -34, 84, 84}, true));
}

void addBonePanel(std::vector<Symbol>& out, const std::string& p) {
    out.push_back(
        {.className = p + "panel_2",
         .kind = Kind::Clip,
         .children = joined({{"tools", "dirtys", "closeBtn", "bootMc", "tools/tool1", "tools/tool2"},
                             prefixed("dirtys/", BONE_PANEL_SPOTS)}),
         .boxes = joined({{""}, prefixed("dirtys/", BONE_PANEL_SPOTS)})});
    out.push_back({.className = "Bone_tools", .kind = Kind::Clip});
    out.push_back({.className = "Bone_dirtys", .kind = Kind::Clip});
    out.push_back({.className = "Bone_closeButton",
                   .kind = Kind::Clip,
                   .boxes = {""},
                   .pressArea = {-20, -20, 40, 40}});
    // Rests on frame 1 until the panel has arrived; chosen: it then starts the screen once and
    // stops on its last frame.
    out.push_back({.className = "Bone_boot", .kind = Kind::Clip, .minFrames = 2, .stopsOn = {1}});
    for (const char* s : {"Bone_crack", "Bone_sore"}) out.push_back(spot(s));
    out.push_back(tool("Bone_milk", {-23, -40, 46, 80}));
    out.push_back(tool("Bone_bandage", {-38, -29, 76, 58}));
}

void addSceneThree(std::vector<Symbol>& out, const std::string& p) {
    out.push_back({.className = p + "bg3", .boxes = {""}});
    out.push_back({.className = p + "body3",
                   .kind = Kind::Clip,
                   .children = joined({{"body"}, SCENE_THREE_SPOTS}),
                   .boxes = joined({{"", "body"}, SCENE_THREE_SPOTS})});
    // body: rests on frame 1 by itself, frame 2 once tool10 is done.
    out.push_back({.className = "Three_belly", .kind = Kind::Clip, .frames = 2, .stopsOn = {1}});
    for (const char* s :
         {"Three_heartbeat", "Three_goldenGlow", "Three_warmForehead", "Three_hairTangle", "Three_tiredEye"})
        out.push_back(spot(s));
    out.push_back({.className = p + "boxMc",
                   .kind = Kind::Clip,
                   .frames = CURTAIN_FRAMES,
                   .boxes = {""},
                   .stopsOn = {CURTAIN_FRAMES}});
    out.push_back({.className = p + "toolMc3",
                   .kind = Kind::Clip,
                   .children = {"tool8", "tool9", "tool10", "game", "tool9/getfree_mc"},
                   .boxes = {""}});
    out.push_back({.className = p + "toolMc4",
                   .kind = Kind::Clip,
                   .children = {"tool11", "tool12", "tool13", "tool13/getfree_mc"},
                   .boxes = {""}});
    out.push_back(trayClip("Three_leftBoard"));
    out.push_back(trayClip("Three_bottomBoard"));
    // tool8 is a plain button: frame 1 before its press, frame 2 after.
    out.push_back({.className = "Three_curtainButton",
                   .kind = Kind::Clip,
                   .frames = 2,
                   .boxes = {""},
                   .pressArea = ROUND_SLOT});
    out.push_back(tool("Three_stethoscope", ROUND_SLOT, true));
    out.push_back(tool("Three_babyBlanket", ROUND_SLOT));
    out.push_back(tool("Three_thermometer", {-43, -20, 86, 40}));
    out.push_back(tool("Three_hairbrush", {-44, -24, 88, 48}));
    out.push_back(tool("Three_cucumber", {-38, -25, 76, 50}, true));
    // game: the code sends it to frame 1, stops it and later plays it from there, so it must
    // loop by itself with no stop anywhere, frame 1 included.
    out.push_back({.className = "Three_gameIcon",
                   .kind = Kind::Clip,
                   .minFrames = 2,
                   .boxes = {""},
                   .neverStops = true,
                   .pressArea = ROUND_SLOT});
}

}  // namespace

rt::ArtContract secondHalfContract(std::string_view moduleId) {
    const std::string p = std::string(moduleId) + "_";
    rt::ArtContract c;
    addSceneTwo(c.symbols, p);
    addBonePanel(c.symbols, p);
    addSceneThree(c.symbols, p);
    return c;
}

rt::ArtContract secondHalfContract(int level) {
    return secondHalfContract("PV027_Pramvale_" + std::to_string(level));
}

}  // namespace levels
