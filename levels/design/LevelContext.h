#pragma once
// What one load of a level knows about itself: its names, its art pack and its source of
// chance. It is state of the level's module space, so every load (a replay included) starts
// with a fresh one; the level's other per-load state lives beside it in the same space.
#include <functional>
#include <memory>
#include <random>
#include <string_view>

#include "design/LevelNames.h"
#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/display.h"
#include "rt/sound.h"

class ModuleSpace;

namespace pramvale {

// The level's art, by the part of the name after the module id and "_".
namespace symbol {
inline constexpr const char* BG = "bg";
inline constexpr const char* BG2 = "bg2";
inline constexpr const char* BG3 = "bg3";
inline constexpr const char* HOME_BTN = "homeBtn";
inline constexpr const char* NEXT_BTN = "nextBtn";
inline constexpr const char* HAND_TIP = "handTip";
inline constexpr const char* BODY1 = "body1";
inline constexpr const char* DOCTOR = "doctor";
inline constexpr const char* TOOL_MC1 = "toolMc1";
inline constexpr const char* OXYGEN = "oxygen";
inline constexpr const char* CLOTHES_PANEL = "clothesPanel";
inline constexpr const char* SCANNING_MC = "scanningMc";
inline constexpr const char* FOOD_BAR = "foodBar";
inline constexpr const char* JUICER_PANEL = "panel_3";
inline constexpr const char* BODY2 = "body2";
inline constexpr const char* TOOL_MC2 = "toolMc2";
inline constexpr const char* BONE_PANEL = "panel_2";
inline constexpr const char* BODY3 = "body3";
inline constexpr const char* BOX_MC = "boxMc";
inline constexpr const char* TOOL_MC3 = "toolMc3";
inline constexpr const char* TOOL_MC4 = "toolMc4";
}  // namespace symbol

namespace sound {
inline constexpr const char* BG = "sound_bg";
inline constexpr const char* READYGO = "sound_readygo";
inline constexpr const char* AO = "sound_ao";
inline constexpr const char* PANEL = "sound_panel";
inline constexpr const char* YES = "sound_YES_fx";
inline constexpr const char* OVER = "sound_over";
}  // namespace sound

class LevelContext {
  public:
    // The space's class name must be a level's module id (std::logic_error otherwise).
    explicit LevelContext(ModuleSpace& space);

    static LevelContext& of(ModuleSpace& space);
    // The context of the level whose code is running.
    static LevelContext& current();

    const LevelNames& names() const { return names_; }
    // Raises std::logic_error when the space has no art.
    const rt::ArtPack& art() const;

    // New instances of the level's symbols, by suffix ("body1" is "PV027_Pramvale_<n>_body1").
    // An unknown symbol raises rt::ArtError, a symbol of the wrong kind std::logic_error.
    std::shared_ptr<rt::DisplayObject> create(std::string_view suffix) const;
    std::shared_ptr<rt::Container> createContainer(std::string_view suffix) const;
    std::shared_ptr<rt::Clip> createClip(std::string_view suffix) const;
    // The level's sound of that suffix; a sound the pack lacks raises rt::ArtError.
    std::shared_ptr<const rt::SoundData> sound(std::string_view suffix) const;
    // The same by full name (the registry's names carry the module id already).
    std::shared_ptr<const rt::SoundData> soundNamed(const std::string& name) const;

    // A uniform number in [0, 1): the wanted foods and the juicer's recipes.
    double random();
    // Tests script the chance; an empty source goes back to the shuffled one. Whatever the
    // source returns is kept inside [0, 1).
    void setRandom(std::function<double()> source);

  private:
    std::weak_ptr<ModuleSpace> space_;
    std::shared_ptr<const rt::ArtPack> art_;
    LevelNames names_;
    std::mt19937 engine_;
    std::function<double()> scripted_;
};

}  // namespace pramvale
