/*
 * Turns a request for a click, effect or snapshot sound into an object copied from the shared pack
 * and then kept. A request looks in the kept sounds first; on an empty slot it finds the catalogue
 * entry by type name and copies that entry's sound from the pack, which is opened then if need be.
 * The pack setting and the kept sounds are separate statics, so switching packs leaves sounds
 * already made as they are.
 */
#include "SoundAssets.h"

#include <utility>

#include "FrameworkArt.h"
#include "game/LoaderModule.h"

namespace {

struct PackSetting {
    std::string path;  // empty: the default
    std::shared_ptr<rt::ArtPack> pack;
};

PackSetting& packSetting() {
    static PackSetting s;
    return s;
}

// The catalogue's sound types: a type name and the sound it is made from in the shared pack.
struct SoundType {
    const char* name;
    const char* symbol;
};
namespace art = framework_art;
constexpr SoundType SOUND_TYPES[] = {
    {"ClickSound1_C", art::kClickSounds[0]},   {"ClickSound2_C", art::kClickSounds[1]},
    {"ClickSound3_C", art::kClickSounds[2]},   {"ClickSound4_C", art::kClickSounds[3]},
    {"EffectSound1_C", art::kEffectSounds[0]}, {"EffectSound2_C", art::kEffectSounds[1]},
    {"EffectSound3_C", art::kEffectSounds[2]}, {"EffectSound4_C", art::kEffectSounds[3]},
    {"SnapshotSound_C", art::kSnapshotSound},
};

const SoundType* findType(const std::string& name) {
    for (const auto& type : SOUND_TYPES)
        if (name == type.name) return &type;
    return nullptr;
}

// A new sound object of the type, never one handed out before.
SoundAssets::Sound makeSound(const SoundType& type) {
    auto source = LibAssets::pack()->sound(type.symbol);
    if (!source) throw rt::ArtError(LibAssets::path(), type.symbol, "sound", "missing");
    return std::make_shared<const rt::SoundData>(*source);
}

// Keyed by the number after 0 has been replaced by the default. An empty pointer means not made
// yet.
struct Kept {
    std::map<unsigned, SoundAssets::Sound> clicks;
    std::map<unsigned, SoundAssets::Sound> effects;
    SoundAssets::Sound snapshot;
};

Kept& kept() {
    static Kept k;
    return k;
}

}  // namespace

std::string LibAssets::defaultPath() {
    return ModuleFiles::pathOf(ModuleFiles::frameworkPackName).string();
}

std::string LibAssets::path() {
    auto& s = packSetting();
    return s.path.empty() ? defaultPath() : s.path;
}

// An unchanged location keeps the open pack. A changed one also drops a pack given through use(),
// and the next pack() opens the new file.
void LibAssets::setPath(std::string location) {
    auto& s = packSetting();
    if (s.path == location) return;
    s.path = std::move(location);
    s.pack.reset();
}

// The path setting stays as it was, so path() and the errors built from it still name that file.
// An empty pointer makes the next pack() open it.
void LibAssets::use(std::shared_ptr<rt::ArtPack> pack) {
    packSetting().pack = std::move(pack);
}

std::shared_ptr<rt::ArtPack> LibAssets::pack() {
    auto& s = packSetting();
    if (!s.pack) s.pack = rt::ArtPack::open(path());
    return s.pack;
}

SoundAssets::Sound SoundAssets::getSound(const std::string& kind, int defaultNumber, unsigned number,
                                         std::map<unsigned, Sound>& table) {
    // Replaced before the lookup, so 0 shares the slot of the default: with a default of 1,
    // requests 0 and 1 return the same object.
    if (number == 0) number = unsigned(defaultNumber);
    auto& slot = table[number];
    if (!slot) {
        try {
            // Number 7 finds no "ClickSound7_C" and falls back to "ClickSound1_C". The copy goes
            // into slot 7, so it is a different object from the one in slot 1.
            const SoundType* type = findType(kind + std::to_string(number) + "_C");
            if (type == nullptr) type = findType(kind + "1_C");
            slot = makeSound(*type);
        } catch (...) {
            // Silence this time; the next request tries again.
        }
    }
    return slot;
}

SoundAssets::Sound SoundAssets::getClickSound(unsigned number) {
    return getSound("ClickSound", DEFAULT_CLICK_SOUND, number, kept().clicks);
}

SoundAssets::Sound SoundAssets::getEffectSound(unsigned number) {
    return getSound("EffectSound", DEFAULT_EFFECT_SOUND, number, kept().effects);
}

SoundAssets::Sound SoundAssets::snapshotSound() {
    auto& snapshot = kept().snapshot;
    if (!snapshot) {
        try {
            snapshot = makeSound(*findType("SnapshotSound_C"));
        } catch (...) {
        }
    }
    return snapshot;
}

void SoundAssets::resetForTests() {
    // Pointers already handed out stay valid, as they share ownership. The pack setting is not
    // touched.
    kept() = Kept{};
    DEFAULT_CLICK_SOUND = 1;
    DEFAULT_EFFECT_SOUND = 1;
}
