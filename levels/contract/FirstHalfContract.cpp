#include "contract/FirstHalfContract.h"

#include <string>
#include <vector>

namespace levels {

namespace {

using Symbol = rt::ArtContract::Symbol;
using Kind = Symbol::Kind;
namespace art = first_half_art;

std::string numbered(const std::string& stem, int n, const std::string& tail = "") {
    return stem + std::to_string(n) + tail;
}

std::vector<std::string> range(const std::string& prefix, int first, int last, const std::string& tail = "") {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) out.push_back(numbered(prefix, n, tail));
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Number of juice spots on the mother (dirty3_1..dirty3_4); the code serves whatever it finds,
// the contract pins the art's choice so that a lost spot shows.
constexpr int JUICE_SPOTS = 4;
constexpr int CLOTHES_ITEMS = 5;  // mc1..mc5: level 4 badges mc4 and mc5
constexpr int FOODS = 9;
constexpr int FRUITS = 8;
// The tray's controls rest in round sockets of radius 33 about their origins.
constexpr rt::Rect SOCKET{-33, -33, 66, 66};

Symbol mother(const std::string& p) {
    Symbol s{.className = p + "body1", .kind = Kind::Clip};
    s.children = {"clothes", "foodRamMc", "eatFood", "scannMc"};
    append(s.children, range("dirty3_", 1, JUICE_SPOTS));
    s.boxes = {""};
    for (int k = 1; k <= JUICE_SPOTS; ++k) s.boxes.push_back(numbered("dirty3_", k));
    return s;
}

Symbol tray(const std::string& p) {
    return {.className = p + "toolMc1",
            .kind = Kind::Clip,
            .children = {"tool1", "tool2", "tool3", "game1", "tool3/hit_mc"},
            .boxes = {"", "tool3/hit_mc"}};
}

Symbol clothesPanel(const std::string& p) {
    Symbol s{.className = p + "clothesPanel", .kind = Kind::Clip};
    s.children = range("mc", 1, CLOTHES_ITEMS);
    append(s.children, {"getfree_mc4", "getfree_mc5", "closeBtn"});
    s.boxes = {"", "getfree_mc4", "getfree_mc5", "closeBtn"};
    append(s.boxes, range("mc", 1, CLOTHES_ITEMS));
    return s;
}

Symbol foodBar(const std::string& p) {
    Symbol s{.className = p + "foodBar", .kind = Kind::Clip};
    s.children = {"tools", "progress", "leftBtn", "rightBtn", "tools/getfree_mc6", "tools/getfree_mc9"};
    append(s.children, range("tools/tool", 1, FOODS));
    s.boxes = {"", "tools", "leftBtn", "rightBtn"};
    append(s.boxes, range("tools/tool", 1, FOODS));
    return s;
}

Symbol juicerPanel(const std::string& p) {
    Symbol s{.className = p + "panel_3", .kind = Kind::Clip};
    s.children = {"items", "tools", "dirtys", "dirtys/juicer", "closeBtn"};
    append(s.children, range("items/item", 1, 3));
    append(s.children, range("items/item", 1, 3, "/yesMc"));
    append(s.children, range("tools/tool", 1, FRUITS));
    append(s.children, range("tools/tool", 1, FRUITS, "/hit_mc"));
    append(s.children, range("dirtys/dirty", 1, FRUITS, "_1"));
    s.boxes = {"", "closeBtn"};
    append(s.boxes, range("dirtys/dirty", 1, FRUITS, "_1"));
    append(s.boxes, range("tools/tool", 1, FRUITS, "/hit_mc"));
    return s;
}

}  // namespace

rt::ArtContract firstHalfContract(int level) {
    const std::string p = "PV027_Pramvale_" + std::to_string(level) + "_";
    rt::ArtContract c;
    c.documentClass = "PV027_Pramvale_" + std::to_string(level);
    c.symbols = {
        // The scene frame: stretched background, buttons that shrink about their centre.
        {.className = p + "bg", .boxes = {""}},
        {.className = p + "homeBtn", .boxes = {""}, .pressArea = {-28, -28, 56, 56}},
        {.className = p + "nextBtn", .boxes = {""}, .pressArea = {-40, -40, 80, 80}},
        // Sized square by the guide, so it needs a box; it loops by itself.
        {.className = p + "handTip", .kind = Kind::Clip, .minFrames = 2, .boxes = {""}, .neverStops = true},
        mother(p),
        // Frame n is the outfit of item "mc<n>"; untouched until the first choice, so it rests on 1.
        {.className = art::kClothes, .kind = Kind::Clip, .minFrames = CLOTHES_ITEMS, .stopsOn = {1}},
        {.className = art::kWantedFood, .kind = Kind::Clip, .frames = FOODS},
        // The scene plays it from 2 and waits for its last frame, which must hold the picture.
        {.className = art::kScan,
         .kind = Kind::Clip,
         .frames = art::kScanFrames,
         .stopsOn = {1, art::kScanFrames}},
        {.className = "One_spotSweat", .kind = Kind::Clip, .minFrames = 2},
        {.className = "One_spotSmudge", .kind = Kind::Clip, .minFrames = 2},
        {.className = p + "doctor",
         .kind = Kind::Clip,
         .children = {"dialogBox", "dialogBox/okBtn"},
         .boxes = {""}},
        tray(p),
        {.className = "One_clothesButton", .pressArea = SOCKET},
        {.className = art::kFoodButton, .kind = Kind::Clip, .frames = 2, .pressArea = SOCKET},
        // Its working point is the glass's rim, where the juice pours out.
        {.className = art::kJuiceTool,
         .kind = Kind::Clip,
         .frames = 4,
         .children = {"hit_mc"},
         .workingPoint = "hit_mc",
         .pressArea = SOCKET},
        // Rests on 1; the attention loop from 2 goes back to 2 by itself (checked with the timeline).
        {.className = art::kJuicerButton,
         .kind = Kind::Clip,
         .minFrames = 2,
         .stopsOn = {1},
         .pressArea = SOCKET},
        {.className = p + "oxygen",
         .kind = Kind::Clip,
         .minFrames = 2,
         .children = {"pzMc"},
         .boxes = {"pzMc"},
         .stopsOn = {1}},
        clothesPanel(p),
        {.className = p + "scanningMc", .kind = Kind::Clip, .frames = 2, .boxes = {""}},
        foodBar(p),
        // Played on once per wanted food; each of its three steps ends at a stop of its own.
        {.className = art::kProgress, .kind = Kind::Clip, .frames = 31, .stopsOn = {1, 11, 21, 31}},
        juicerPanel(p),
        {.className = art::kRecipeSlot, .kind = Kind::Clip, .frames = FRUITS, .children = {"yesMc"}},
        {.className = art::kTick, .kind = Kind::Clip, .frames = 2, .stopsOn = {1}},
        // Frame 119 also sends "over" (checked with the timeline).
        {.className = art::kJuicer,
         .kind = Kind::Clip,
         .frames = art::kJuicerFrames,
         .stopsOn = {1, art::kJuicerFrames}},
    };
    for (int n = 1; n <= FRUITS; ++n) {
        // Fruits outside the recipe are never stopped by the code, so each rests on frame 1.
        c.symbols.push_back({.className = numbered("One_fruit", n),
                             .kind = Kind::Clip,
                             .frames = 4,
                             .children = {"hit_mc"},
                             .stopsOn = {1},
                             .workingPoint = "hit_mc",
                             .pressArea = {-30, -30, 60, 60}});
        c.symbols.push_back({.className = numbered("One_juicerSlot", n), .kind = Kind::Clip, .minFrames = 2});
    }
    // Buttons and foods answer a press anywhere in the ball or card they are drawn as.
    for (int n = 1; n <= FOODS; ++n)
        c.symbols.push_back({.className = numbered("One_food", n), .pressArea = {-35, -35, 70, 70}});
    for (int n = 1; n <= CLOTHES_ITEMS; ++n)
        c.symbols.push_back({.className = numbered("One_clothesItem", n), .pressArea = {-40, -45, 80, 90}});
    for (const char* button : {"One_pageNext", "One_pagePrev", "One_closeBtn"})
        c.symbols.push_back({.className = button, .pressArea = {-22, -22, 44, 44}});
    c.symbols.push_back({.className = "One_okBtn", .pressArea = {-48, -24, 96, 48}});
    for (const char* sound :
         {"sound_bg", "sound_readygo", "sound_ao", "sound_panel", "sound_YES_fx", "sound_over"})
        c.sounds.push_back(p + sound);
    return c;
}

}  // namespace levels
