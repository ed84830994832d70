#pragma once
// Small shared utilities: the play-time text of tracking, the way to the rating page, the stage
// snapshot, display-tree teardown and bitmap helpers.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace rt {
class ArtPack;
class Bitmap;
class Clip;
class Container;
class DisplayObject;
class Sprite;
struct Image;
}  // namespace rt

// A class found by its full name: an art symbol of the module whose code runs, or a module's
// document class.
class ResClass {
  public:
    enum class Kind { Symbol, DocumentClass };

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    // A new instance: a fresh copy of the symbol, or the document made in the running module's
    // space.
    std::shared_ptr<rt::DisplayObject> create() const;

  private:
    friend class GameUtils;
    ResClass(std::string name, Kind kind, std::shared_ptr<const rt::ArtPack> pack)
        : name_(std::move(name)), kind_(kind), pack_(std::move(pack)) {}

    std::string name_;
    Kind kind_;
    std::shared_ptr<const rt::ArtPack> pack_;  // symbols only
};

// A name that nothing is defined under.
class ResClassLookupError : public std::runtime_error {
  public:
    explicit ResClassLookupError(const std::string& name)
        : std::runtime_error("Variable " + name + " is not defined.") {}
};

class GameUtils {
  public:
    // Seconds rounded up with "s" below a minute, else minutes rounded up with "m".
    static std::string formatTrackTime(int ms);
    static void gotoRateMe();
    // The whole stage drawn into a screen-sized transparent bitmap; the bus hears
    // "startStageSnapshot" before the drawing and "endStageSnapshot" after it.
    static std::shared_ptr<rt::Bitmap> getStageSnapshot();

    static void setCurRole(int role) { _curRole = role; }
    static int getCurRole() { return _curRole; }
    static void setCurIce(int ice) { _curIce = ice; }
    static int getCurIce() { return _curIce; }

    // Removes the children from the last to the first: bitmaps free their pixels, containers are
    // torn down the same way first, shapes lose their drawing. Nothing for a missing container.
    static void distorySprite(rt::Container* container);
    // Stops the clip and tears its children down likewise (child clips with distoryMc);
    // returns the clip (nullptr for none).
    static rt::Clip* clearMc(rt::Clip* clip);
    static void distoryMc(rt::Clip* clip);
    // A bitmap of this image with its centre at its origin; or a sprite holding one.
    static std::shared_ptr<rt::Bitmap> creatbitmap(std::shared_ptr<const rt::Image> image);
    static std::shared_ptr<rt::Sprite> creatBitmap(std::shared_ptr<const rt::Image> image);
    // The class defined under that full name, looked up in the type space of the module whose
    // code runs (its art symbols), then in the main module's (the registered document classes).
    // None when the name stands for something that is not a class (a sound of the module);
    // raises ResClassLookupError when nothing is defined under it.
    static std::optional<ResClass> getResClass(const std::string& name);
    // Our platforms have no photo album that takes pictures: always false.
    static bool saveImage(const rt::Image& image);

  private:
    static inline int _curRole = 0;
    static inline int _curIce = 0;
};
