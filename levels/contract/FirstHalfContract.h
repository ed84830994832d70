#pragma once
// What the first half of a level's code (scene one, its food bar and juicer, the scene frame, the
// guide hand and the level's sounds) needs of the level's art pack, for level 1 to 4. The art
// tests hold each built pack to it, so a renamed child or a lost stop fails the build.
#include <string>

#include "rt/art_contract.h"

namespace levels {

// The symbols, instance paths, frame counts, stops, measured boxes and sounds, with every
// symbol and sound name carrying the level's module id "PV027_Pramvale_<level>".
rt::ArtContract firstHalfContract(int level);

// Helper symbols of the art that the contract names because their frames matter to the code
// (the class behind an instance path, e.g. the mother's "clothes"). Kept here so the art tests
// can reach them by the same names.
namespace first_half_art {
inline constexpr const char* kClothes = "One_motherClothes";      // body1/clothes
inline constexpr const char* kWantedFood = "One_wantedFood";      // body1/foodRamMc
inline constexpr const char* kScan = "One_scan";                  // body1/scannMc
inline constexpr int kScanFrames = 50;                            // its last frame ends the scan
inline constexpr const char* kJuiceTool = "One_juiceTool";        // toolMc1/tool3
inline constexpr const char* kFoodButton = "One_foodButton";      // toolMc1/tool2
inline constexpr const char* kJuicerButton = "One_juicerButton";  // toolMc1/game1
inline constexpr const char* kProgress = "One_foodProgress";      // foodBar/progress
inline constexpr const char* kRecipeSlot = "One_recipeSlot";      // panel_3/items/item1..3
inline constexpr const char* kTick = "One_tick";                  // panel_3/items/itemK/yesMc
inline constexpr const char* kJuicer = "One_juicer";              // panel_3/dirtys/juicer
inline constexpr int kJuicerFrames = 119;
}  // namespace first_half_art

}  // namespace levels
