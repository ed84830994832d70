#include "game/PushUI.h"

#include <cmath>

#include "layout/GameInfo.h"
#include "rt/render.h"

PushUI::PushUI(std::shared_ptr<rt::DisplayObject> ui, bool toBitmap)
    : _ui(std::move(ui)), uiToBitmap(toBitmap) {
    addChild(_ui);
}

void PushUI::moveInFromRight(std::function<void()> callback) {
    slide(GameInfo::stageOriginalWidth, 0, false, false, uiToBitmap, true, std::move(callback));
}

void PushUI::moveInFromLeft(std::function<void()> callback) {
    slide(-GameInfo::stageOriginalWidth, 0, false, false, true, true, std::move(callback));
}

void PushUI::moveOutToRight(std::function<void()> callback) {
    slide(0, GameInfo::stageOriginalWidth, true, false, true, false, std::move(callback));
}

void PushUI::moveOutToLeft(std::function<void()> callback) {
    slide(0, -GameInfo::stageOriginalWidth, false, true, true, false, std::move(callback));
}

void PushUI::slide(double from, double to, bool remove, bool unvisible, bool picture, bool moveIn,
                   std::function<void()> callback) {
    // A slide still under way is brought to its end first, callback and all: its callback (a
    // disposal) must run exactly once, and the new slide would otherwise take its tween over.
    finishRunningSlide();
    // A change of screen, where memory peaks: the pages kept from freed pictures go back to the
    // system before the pictures of both screens are made.
    rt::releaseFreedMemory();
    toRemove = remove;
    toUnvisible = unvisible;
    if (picture) toBitmap();
    effectCompleteCallback = std::move(callback);
    if (moveIn) setVisible(true);
    setX(from);
    rt::TweenOptions options;  // the default ease, no delay
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    options.onComplete = [weak] {
        if (auto self = weak.lock()) {
            auto* entry = static_cast<PushUI*>(self.get());
            entry->slideTween.reset();
            entry->doCheck();
        }
    };
    slideEnd = to;
    slideTween = rt::tweenTo(*this, SLIDE_SECONDS, {{rt::Prop::X, to}}, std::move(options));
}

void PushUI::finishRunningSlide() {
    auto running = std::move(slideTween);
    slideTween.reset();
    if (!running || !running->running()) return;
    running->stop();
    setX(slideEnd);
    doCheck();
}

void PushUI::toBitmap() {
    dropBitmap();
    _ui->setVisible(true);
    // Drawn at the device's pixel density inside the design box, then shown at design size, so
    // the still picture looks as sharp as the live element it stands for.
    const double sx = GameInfo::stageScaleX > 0 ? GameInfo::stageScaleX : 1;
    const double sy = GameInfo::stageScaleY > 0 ? GameInfo::stageScaleY : 1;
    const double w = std::ceil(GameInfo::stageOriginalWidth * sx);
    const double h = std::ceil(GameInfo::stageOriginalHeight * sy);
    // Without a design size (GameInfo not set up) there is nothing sensible to draw into: the
    // entry then slides live.
    if (!(w >= 1 && h >= 1)) return;
    bm = rt::make<rt::Bitmap>(
        rt::drawToImage(*_ui, static_cast<int>(w), static_cast<int>(h), rt::Matrix::scaling(sx, sy)), true);
    bm->setScaleX(1 / sx);
    bm->setScaleY(1 / sy);
    addChild(bm);
    _ui->setVisible(false);
}

void PushUI::dropBitmap() {
    if (!bm) return;
    bm->removeFromParent();
    bm->dispose();
    bm.reset();
}

void PushUI::doCheck() {
    dropBitmap();
    _ui->setVisible(true);
    if (toRemove && parent()) removeFromParent();
    setVisible(!toUnvisible);
    auto callback = std::move(effectCompleteCallback);
    effectCompleteCallback = nullptr;
    if (callback) callback();
}
