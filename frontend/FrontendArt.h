#pragma once
// The main module's own art (art/frontend, packed to swfs/GameCore.pack): the start screen, the
// level-select screen, the end panel and its sound. The names are the class, instance and sound
// names in that pack; the contract says what the screens' code relies on, and a test holds the
// pack to it.
#include <memory>
#include <string>

#include "rt/art_contract.h"
#include "rt/art_pack.h"
#include "rt/sound.h"

namespace frontend_art {

inline constexpr const char* kPackFile = "GameCore.pack";

// Start screen.
inline constexpr const char* kStartBackground = "Assets_startupPanel_bg";  // 375 x 512, top-left origin
inline constexpr const char* kStartFigure = "Assets_startupPanel_ren";     // top-left origin
inline constexpr const char* kStartTitle = "Assets_startupPanel_title";    // top-left origin
inline constexpr const char* kStartButtons = "Assets_startupButtons";      // placed at (0, 0)
inline constexpr const char* kStartButton = "startBtn";                    // clip, centred origin
inline constexpr const char* kRateButton = "rateBtn";                      // sprite, centred origin

// Level-select screen.
inline constexpr const char* kSelectPanel = "Assets_selectPanel";  // 375 x 512, top-left origin
inline constexpr const char* kLevelSelector = "levelSelector";     // sprite, top-left origin
inline constexpr const char* kLevelButtonPrefix = "level_";        // clips level_1 .. level_4
inline constexpr const char* kHomeButton = "AssetshomeBtn";
inline constexpr const char* kMusicButton = "AssetsSoundbtn";  // clip: frame 1 on, frame 2 off

// End panel.
inline constexpr const char* kEndPanel = "Assets_gameOver_wellDown";
inline constexpr const char* kEndHome = "home_btn";
inline constexpr const char* kEndReplay = "replay_btn";
inline constexpr const char* kEndNext = "next_btn";
inline constexpr const char* kEndPanelSound = "Assets_somthing_enter_fx";

inline constexpr int kLevelCount = 4;

rt::ArtContract contract();

}  // namespace frontend_art

// Where the main module's pack is read from: "swfs/GameCore.pack" in the application folder,
// opened at first need and kept for the run.
class FrontendArt {
  public:
    FrontendArt() = delete;

    // The pack, opened now when it is not yet; raises rt::ArtError (or a read error naming the
    // file) when it cannot be used, and tries again at the next call.
    static std::shared_ptr<const rt::ArtPack> pack();
    // A fresh instance of a symbol of the pack.
    static std::shared_ptr<rt::DisplayObject> create(const std::string& className);
    // A sound of the pack; raises rt::ArtError when the pack has none of that name.
    static std::shared_ptr<const rt::SoundData> sound(const std::string& name);

    // Uses a pack that is open already, or none to read the file again at the next need.
    static void use(std::shared_ptr<const rt::ArtPack> pack);
};
