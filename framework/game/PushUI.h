#pragma once
// One entry of the screen stack: it holds one display object and slides it in or out by the
// design width in 0.4 s. While it moves it shows one still picture of the design area and hides
// the live element (which goes on running), so a slide moves a single picture.
#include <functional>
#include <memory>

#include "rt/display.h"
#include "rt/tween.h"

class PushUI : public rt::Sprite {
  public:
    static constexpr double SLIDE_SECONDS = 0.4;

    explicit PushUI(std::shared_ptr<rt::DisplayObject> ui, bool toBitmap = true);

    rt::DisplayObject* ui() const { return _ui.get(); }
    const std::shared_ptr<rt::DisplayObject>& uiPtr() const { return _ui; }
    // The still picture shown while sliding, or null.
    rt::Bitmap* stillPicture() const { return bm.get(); }

    // From W to 0; a still picture only when the entry was made with uiToBitmap.
    void moveInFromRight(std::function<void()> callback = nullptr);
    // From -W to 0.
    void moveInFromLeft(std::function<void()> callback = nullptr);
    // From 0 to W, then taken out of its parent.
    void moveOutToRight(std::function<void()> callback = nullptr);
    // From 0 to -W, then hidden (it stays where it is in the display).
    // A slide started while another runs first brings that one to its end, with its callback.
    void moveOutToLeft(std::function<void()> callback = nullptr);

  private:
    void slide(double from, double to, bool remove, bool unvisible, bool picture, bool moveIn,
               std::function<void()> callback);
    void toBitmap();
    void dropBitmap();
    void doCheck();
    void finishRunningSlide();

    std::shared_ptr<rt::DisplayObject> _ui;
    std::shared_ptr<rt::Bitmap> bm;
    bool toRemove = false;
    bool toUnvisible = false;
    bool uiToBitmap;
    std::function<void()> effectCompleteCallback;
    std::shared_ptr<rt::Tween> slideTween;
    double slideEnd = 0;
};
