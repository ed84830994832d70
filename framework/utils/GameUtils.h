#pragma once
// Small shared utilities: the play-time text of tracking, the way to the rating page, the stage
// snapshot, display-tree teardown and bitmap helpers.
#include <memory>
#include <string>

namespace rt {
class Bitmap;
class Clip;
class Container;
class Sprite;
struct Image;
}  // namespace rt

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
    // Our platforms have no photo album that takes pictures: always false.
    static bool saveImage(const rt::Image& image);

  private:
    static inline int _curRole = 0;
    static inline int _curIce = 0;
};
