#pragma once
// The mini game's art (art/lr004, packed to swfs/LR004.pack): the class names of its symbols,
// the instance names the code looks up, its sound names, and the contract the code relies on,
// which a test holds the pack to.
#include "rt/art_contract.h"

namespace lr004_art {

inline constexpr const char* kPackFile = "LR004.pack";
inline constexpr const char* kDocumentClass = "LR004";

// Symbols.
inline constexpr const char* kPlayScreen = "LR004_LeftRightClick";
inline constexpr const char* kLeftItem = "LR004_left_mc";
inline constexpr const char* kRightItem = "LR004_right_mc";
inline constexpr const char* kPromptPanel = "LR004_propmetPanel_leftRight";
inline constexpr const char* kFailPanel = "LR004_fail";
inline constexpr const char* kSuccessPanel = "LR004_success";

// Children of the play screen.
inline constexpr const char* kLeftButton = "leftBtn";
inline constexpr const char* kRightButton = "rightBtn";
inline constexpr const char* kStackHolder = "StorageMc";
inline constexpr const char* kCloseButton = "closeBtn";
inline constexpr const char* kTray = "trayMc";
inline constexpr const char* kCountHolder = "coundTxtMc";
inline constexpr const char* kCountText = "coundTxt";
inline constexpr const char* kTimeHolder = "timeTxtMc";
inline constexpr const char* kTimeText = "timeTxt";

// Buttons of the panels.
inline constexpr const char* kPromptStartButton = "closeBtn";
inline constexpr const char* kDoneButton = "doneBtn";
inline constexpr const char* kResetButton = "resetBtn";

// Sounds.
inline constexpr const char* kSoundAo = "LR004_sound_ao";
inline constexpr const char* kSoundPeng = "LR004_sound_peng";
inline constexpr const char* kSoundBi = "LR004_sound_bi";
inline constexpr const char* kSoundReadyGo = "LR004_sound_readygo";
inline constexpr const char* kSoundBackground = "LR004_sound_leftRight_bg";

// What the code needs beyond names the contract cannot say (the kinds of the children, an
// empty stack holder, two items of one height) is checked by the pack's test.
inline rt::ArtContract contract() {
    using Kind = rt::ArtContract::Symbol::Kind;
    rt::ArtContract c;
    c.documentClass = kDocumentClass;
    c.symbols = {
        {.className = kPlayScreen,
         .kind = Kind::Clip,
         .children = {kLeftButton, kRightButton, kStackHolder, kCloseButton, kTray,
                      std::string(kCountHolder) + "/" + kCountText,
                      std::string(kTimeHolder) + "/" + kTimeText},
         // Buttons are measured by their press feel, the tray and the counters by the layout.
         .boxes = {kLeftButton, kRightButton, kCloseButton, kTray, kCountHolder, kTimeHolder}},
        {.className = kLeftItem, .kind = Kind::Clip, .boxes = {""}},
        {.className = kRightItem, .kind = Kind::Clip, .boxes = {""}},
        // Pop-ups are fitted by their bounds.
        {.className = kPromptPanel,
         .kind = Kind::Clip,
         .children = {kPromptStartButton},
         .boxes = {"", kPromptStartButton}},
        {.className = kFailPanel, .kind = Kind::Clip, .children = {kDoneButton}, .boxes = {"", kDoneButton}},
        {.className = kSuccessPanel,
         .kind = Kind::Clip,
         .children = {kDoneButton, kResetButton},
         .boxes = {"", kDoneButton, kResetButton}},
    };
    c.sounds = {kSoundAo, kSoundPeng, kSoundBi, kSoundReadyGo, kSoundBackground};
    return c;
}

}  // namespace lr004_art
