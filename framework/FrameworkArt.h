#pragma once
// The framework's shared art (art/framework, packed to swfs/framework.pack): the loading screen,
// the small pictures and clips of the UI catalogue, and the click, effect and snapshot sounds.
// The names here are the class and sound names in that pack; the contract says what the
// framework's code relies on, and a test holds the pack to it.
#include "rt/art_contract.h"

namespace framework_art {

inline constexpr const char* kPackFile = "framework.pack";

inline constexpr const char* kLoadingBackground =
    "ModuleLoadingBG_C";                                             // sprite, stretched to the design area
inline constexpr const char* kLoadingAnimation = "ModuleLoading_C";  // looping clip, origin at its centre
inline constexpr const char* kLockImage = "LibAssets_lockImage";     // sprite, origin at its centre
inline constexpr const char* kLoadingClip = "LibAssets_loadingMC";   // looping clip, origin at its centre
inline constexpr const char* kCircleTip = "LibAssets_circleTip";     // pulsing clip, origin at its centre
inline constexpr const char* kFingerTapTip =
    "LibAssets_fingerTapTip";                                         // looping clip, origin at the fingertip
inline constexpr const char* kFlashEffect = "LibAssets_flashEffect";  // plays once, blank last frame, centred

inline constexpr const char* kClickSounds[4] = {"Sound_Click1", "Sound_Click2", "Sound_Click3",
                                                "Sound_Click4"};
inline constexpr const char* kEffectSounds[4] = {"Sound_Effect1", "Sound_Effect2", "Sound_Effect3",
                                                 "Sound_Effect4"};
inline constexpr const char* kSnapshotSound = "Sound_Snapshot";

inline rt::ArtContract contract() {
    using Kind = rt::ArtContract::Symbol::Kind;
    rt::ArtContract c;
    c.symbols = {
        {.className = kLoadingBackground, .kind = Kind::Sprite, .boxes = {""}},
        {.className = kLoadingAnimation,
         .kind = Kind::Clip,
         .minFrames = 2,
         .boxes = {""},
         .neverStops = true},
        {.className = kLockImage, .boxes = {""}},
        {.className = kLoadingClip, .kind = Kind::Clip, .minFrames = 2, .neverStops = true},
        {.className = kCircleTip, .kind = Kind::Clip, .minFrames = 2, .boxes = {""}, .neverStops = true},
        {.className = kFingerTapTip, .kind = Kind::Clip, .minFrames = 2, .neverStops = true},
        // Its size as made sets how large it is shown, so its box must be there from frame 1.
        {.className = kFlashEffect,
         .kind = Kind::Clip,
         .minFrames = 3,
         .boxes = {""},
         .playsToEnd = true,
         .lastFrameBlank = true},
    };
    for (const char* s : kClickSounds) c.sounds.push_back(s);
    for (const char* s : kEffectSounds) c.sounds.push_back(s);
    c.sounds.push_back(kSnapshotSound);
    return c;
}

}  // namespace framework_art
