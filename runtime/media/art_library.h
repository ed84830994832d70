#pragma once
// The checked contents of an art pack, ready to make display objects from. Symbols form a
// graph without cycles (checked when loading), and each symbol holds its children's symbols, so
// nothing here points back at the pack and shared timelines cannot keep themselves alive.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/art_pack.h"
#include "rt/vector_graphic.h"

namespace rt::art_detail {

struct Symbol;

struct TextSpec {
    std::string text;
    std::string font = "WenQuanYi Micro Hei";
    double size = 16;
    std::uint32_t color = 0x4a3f5c;
    TextField::Align align = TextField::Align::Left;
    bool bold = false;
    Rect box{0, 0, 100, 24};
};

// One child of a sprite, or the object of one timeline layer.
struct ChildDef {
    enum class Kind { Instance, Graphic, Bitmap, Text, Marker };
    Kind kind = Kind::Marker;
    std::string name;
    Placement placement;
    std::shared_ptr<const Symbol> symbol;  // Instance
    std::shared_ptr<SvgDocument> svg;      // Graphic
    Point origin;                          // Graphic, Bitmap
    std::shared_ptr<const Image> image;    // Bitmap
    bool smoothing = true;                 // Bitmap
    TextSpec text;                         // Text
    Rect box = Rect::none();               // Marker
};

struct Symbol {
    ArtSymbolInfo info;
    std::vector<ChildDef> children;            // sprites
    std::shared_ptr<const Timeline> timeline;  // clips
    std::size_t objectCount = 1;               // display objects one instance makes, itself included
};

struct Library {
    std::string packName;
    std::string documentClass;
    std::map<std::string, std::shared_ptr<const Symbol>> symbols;
    std::map<std::string, std::shared_ptr<const SoundData>> sounds;
};

std::shared_ptr<DisplayObject> instantiate(const Symbol& symbol);
std::shared_ptr<DisplayObject> instantiate(const ChildDef& child);

// The files of a pack, by their path inside it.
class FileSource {
  public:
    virtual ~FileSource() = default;
    virtual std::optional<std::string> read(const std::string& path) const = 0;
};

// Reads every entry of a packed file up front, so that any damage shows at once. Throws
// ArtError when the archive cannot be read.
std::unique_ptr<FileSource> zipFiles(const std::string& bytes, const std::string& packName);
std::unique_ptr<FileSource> directoryFiles(const std::string& folder);

// Reads and checks library.json and everything it names.
std::shared_ptr<const Library> loadLibrary(const std::string& packName, const FileSource& files);

// Larger sides are damage, not art (a screen is a few thousand pixels across).
constexpr int kMaxPngSide = 4096;
// Decodes a PNG into premultiplied pixels; throws std::runtime_error with the reason. The size
// is checked from the header before anything is decoded.
std::shared_ptr<const Image> decodePng(const std::string& bytes);

}  // namespace rt::art_detail
