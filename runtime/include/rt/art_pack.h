#pragma once
// Art packs: a module's symbols, pictures and sounds, read from one packed file (a zip holding
// library.json and the files it names). Everything is checked when the pack is opened, so a bad
// pack fails there with an ArtError. Graphics and music are only checked as far as their headers
// then and read whole when first drawn or played; damage found only then is reported (naming the
// pack and symbol) and shows nothing or plays silence, never stopping a scene.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rt/clip.h"
#include "rt/display.h"
#include "rt/sound.h"

namespace rt {

// A pack that cannot be used. The message names the pack, the symbol (or sound) and the field.
class ArtError : public std::runtime_error {
  public:
    ArtError(std::string pack, std::string symbol, std::string field, const std::string& problem);
    const std::string& pack() const { return pack_; }
    const std::string& symbol() const { return symbol_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

  private:
    std::string pack_, symbol_, field_, problem_;
};

// An empty container whose origin, and optionally box, the code uses (a place to put food, a
// hit area). It draws nothing and is never picked by the pointer, but its box counts in bounds.
class ArtMarker : public Sprite {
  public:
    explicit ArtMarker(Rect box = Rect::none()) : box_(box) {}
    Rect box() const { return box_; }
    Rect contentBounds() const override { return box_; }

  private:
    Rect box_;
};

// What a symbol holds, for checks and tools (contracts, viewers).
struct ArtSymbolInfo {
    enum class Kind { Sprite, Clip };
    struct Child {
        std::string name;    // instance name (a default "instanceN" when the art gives none)
        std::string symbol;  // class name when the child is an instance of a symbol, else empty
        std::vector<std::pair<int, int>> frames;  // frame ranges holding it; a sprite's: {1, 1}
    };
    std::string className;
    Kind kind = Kind::Sprite;
    int frameCount = 1;
    std::vector<Child> children;               // bottom first
    std::shared_ptr<const Timeline> timeline;  // clips only
};

namespace art_detail {
struct Library;
}

class ArtPack {
  public:
    // Reads and checks a packed file. The pack's name in errors is the file name.
    static std::shared_ptr<ArtPack> open(const std::string& path);
    // The same from the bytes of a packed file.
    static std::shared_ptr<ArtPack> fromMemory(const std::string& bytes, const std::string& packName);
    // The same from a folder laid out like an unpacked pack (library.json with WAV sounds).
    static std::shared_ptr<ArtPack> fromDirectory(const std::string& path);

    explicit ArtPack(std::shared_ptr<const art_detail::Library> library);
    ~ArtPack();

    const std::string& name() const;
    // The module's main class named by the pack (empty when it names none).
    std::string documentClass() const;

    bool hasSymbol(const std::string& className) const;
    // A fresh instance at every call: a Clip (sharing the symbol's Timeline) or a Sprite, its
    // children carrying their instance names. Throws ArtError for an unknown class name.
    std::shared_ptr<DisplayObject> create(const std::string& className) const;
    // create() for when the caller needs a clip; throws ArtError when the symbol is a sprite.
    std::shared_ptr<Clip> createClip(const std::string& className) const;
    // nullptr for an unknown class name.
    const ArtSymbolInfo* info(const std::string& className) const;
    std::vector<std::string> symbolNames() const;

    // nullptr for an unknown sound name.
    std::shared_ptr<const SoundData> sound(const std::string& name) const;
    std::vector<std::string> soundNames() const;
    // Registers every sound of the pack under its name.
    void addSoundsTo(SoundLibrary& library) const;

  private:
    std::shared_ptr<const art_detail::Library> library_;
};

}  // namespace rt
