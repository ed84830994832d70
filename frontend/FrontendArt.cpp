/*
 * Gives the screens their art and sounds from one pack kept for the whole program. Every lookup
 * goes through pack(), which opens the file when none is kept, so a first create() or sound() can
 * also raise a read error. use() swaps the kept pack.
 */
#include "FrontendArt.h"

#include "game/LoaderModule.h"
#include "game/ModuleLoader.h"

namespace frontend_art {

rt::ArtContract contract() {
    using Kind = rt::ArtContract::Symbol::Kind;
    rt::ArtContract c;
    std::vector<std::string> selectChildren = {kLevelSelector, kHomeButton, kMusicButton};
    // Adds the paths "levelSelector/level_1" to "levelSelector/level_4", so raising kLevelCount
    // makes the contract demand more buttons.
    for (int n = 1; n <= kLevelCount; ++n)
        selectChildren.push_back(std::string(kLevelSelector) + "/" + kLevelButtonPrefix + std::to_string(n));
    c.symbols = {
        {.className = kStartBackground, .kind = Kind::Sprite, .boxes = {""}},
        {.className = kStartFigure, .kind = Kind::Sprite, .boxes = {""}},
        {.className = kStartTitle, .kind = Kind::Sprite, .boxes = {""}},
        {.className = kStartButtons,
         .kind = Kind::Sprite,
         .children = {kStartButton, kRateButton},
         .boxes = {kStartButton, kRateButton}},
        {.className = kSelectPanel,
         .kind = Kind::Sprite,
         .children = selectChildren,
         .boxes = {"", kLevelSelector, kHomeButton, kMusicButton}},
        {.className = kEndPanel,
         .kind = Kind::Sprite,
         .children = {kEndHome, kEndReplay, kEndNext},
         .boxes = {"", kEndHome, kEndReplay, kEndNext}},
    };
    c.sounds = {kEndPanelSound};
    return c;
}

}  // namespace frontend_art

namespace {
// Returns a reference, so pack() and use() write to the same pointer; it is built on first use.
std::shared_ptr<const rt::ArtPack>& kept() {
    static std::shared_ptr<const rt::ArtPack> pack;
    return pack;
}
}  // namespace

std::shared_ptr<const rt::ArtPack> FrontendArt::pack() {
    auto& pack = kept();
    // If opening throws, nothing is assigned, which is why the next call tries again.
    if (!pack) pack = ModuleLoader::openPack(ModuleFiles::pathOf(frontend_art::kPackFile).string());
    return pack;
}

std::shared_ptr<rt::DisplayObject> FrontendArt::create(const std::string& className) {
    return pack()->create(className);
}

std::shared_ptr<const rt::SoundData> FrontendArt::sound(const std::string& name) {
    auto found = pack()->sound(name);
    // Turns a null result into an error, so callers can pass the sound on without a check.
    if (!found) throw rt::ArtError(pack()->name(), name, "sound", "missing");
    return found;
}

void FrontendArt::use(std::shared_ptr<const rt::ArtPack> pack) {
    // Affects later calls only; a pack handed out earlier lives as long as someone holds it.
    kept() = std::move(pack);
}
