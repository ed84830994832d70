/*
 * Builds each toast, panel and badge as a small tree of display objects and hangs it in one of the
 * layers, whose child counts are the only record of what is shown. Showing something raises the
 * overlay first, then adds the tree; a click handler or a loop timer later takes it off again.
 * Those callbacks hold weak pointers, so they neither keep an object alive nor touch one that is
 * gone. Timers come from the current rt::Loop, so toasts and advertisements need a running loop.
 * The banner lives in a separate strip that is never a child of the overlay.
 */
#include "host/HostOverlay.h"

#include <algorithm>

#include "host/OverlayStyle.h"
#include "rt/loop.h"
#include "rt/timer.h"

using namespace overlaystyle;

namespace {

constexpr double TOAST_HEIGHT = 44;
constexpr double TOAST_GAP = 8;
constexpr double TOAST_BOTTOM_MARGIN = 74;
constexpr double BANNER_HEIGHT = 50;
// Centres the banner in its strip: (62 - 50) / 2 leaves 6 units above and below.
constexpr double BANNER_MARGIN = (HostOverlay::BANNER_STRIP_HEIGHT - BANNER_HEIGHT) / 2;
constexpr std::uint32_t TILE_COLOURS[] = {0xF7A8B8, 0x9AD0EC, 0xB5E48C, 0xFFD166, 0xCDB4DB};

// Stops presses on a child from reaching anything beneath it.
void swallowPresses(rt::DisplayObject& object) {
    object.on(rt::events::PRESS, [](rt::Event& e) { e.stopPropagation(); });
}

}  // namespace

HostOverlay::HostOverlay(double designWidth, double designHeight)
    : width_(designWidth), height_(designHeight) {
    setName("velkitHostOverlay");
    // Bottom to top: the logo badge, pop-ups, toasts.
    addChild(logo_);
    addChild(panels_);
    addChild(toasts_);
    // Toasts lie above the panels, so neither the layer nor its children take the pointer;
    // otherwise a toast could catch a tap meant for a button beneath it.
    toasts_->setTakesPointer(false);
    toasts_->setChildrenTakePointer(false);

    bannerStrip_->setName("bannerStrip");
    auto slot = rt::make<rt::Shape>();
    slot->fillRect({0, 0, width_, BANNER_STRIP_HEIGHT}, BANNER_SLOT);
    // The background goes in first and stays; setBanner only changes the children of banner_,
    // drawn over it.
    bannerStrip_->addChild(slot);
    bannerStrip_->addChild(banner_);
}

void HostOverlay::raise() {
    // Does nothing while the overlay has not been added to a parent.
    if (auto* p = parent()) p->bringToFront(this);
}

void HostOverlay::showToast(const std::string& text, std::int64_t ms) {
    raise();
    double w = width_ * 0.82;
    auto toast = rt::make<rt::Sprite>();
    toast->addChild(framedBox({0, 0, w, TOAST_HEIGHT}, TOAST, TOAST_FRAME, TOAST_HEIGHT / 2));
    toast->addChild(label(text, 12, TOAST_HEIGHT / 2, w - 24, 15, TOAST_TEXT));
    toast->setX((width_ - w) / 2);
    toasts_->addChild(toast);
    layoutToasts();
    // shared_from_this needs the overlay to be owned by a shared_ptr, so toasts cannot be shown
    // from the constructor or on a stack object.
    std::weak_ptr<rt::Sprite> self = std::static_pointer_cast<rt::Sprite>(shared_from_this());
    rt::Loop::current().timers().after(
        std::max<std::int64_t>(ms, 0),
        [toast = std::weak_ptr<rt::Sprite>(toast), self] {
            auto t = toast.lock();
            // Removal comes before the new layout, so the remaining toasts close the gap.
            if (t) t->removeFromParent();
            if (auto overlay = self.lock()) static_cast<HostOverlay*>(overlay.get())->layoutToasts();
        },
        toast->lifeToken());
}

void HostOverlay::layoutToasts() {
    // The newest toast sits lowest, clear of the game's bottom tray; older ones move up.
    double y = height_ - TOAST_BOTTOM_MARGIN - TOAST_HEIGHT;
    // Counts down because the newest toast is the last child; the test before the decrement ends
    // the unsigned index at zero. With a height of 512 the newest sits at 512 - 74 - 44 = 394 and
    // the next at 394 - 52 = 342.
    for (std::size_t i = toasts_->numChildren(); i-- > 0;) {
        toasts_->childAt(i)->setY(y);
        y -= TOAST_HEIGHT + TOAST_GAP;
    }
}

void HostOverlay::showAlert(const std::string& title, const std::string& message, const std::string& yesLabel,
                            const std::optional<std::string>& noLabel,
                            std::function<void(bool yes)> onAnswer) {
    raise();
    auto alert = blocker(width_, height_);
    alert->setName("alert");
    double w = width_ * 0.8, h = 200;
    double x = (width_ - w) / 2, y = (height_ - h) / 2;
    alert->addChild(framedBox({x, y, w, h}, PANEL, PANEL_FRAME, 24));
    alert->addChild(label(title, x + 16, y + 36, w - 32, 20, TITLE, true));
    alert->addChild(label(message, x + 16, y + 88, w - 32, 15, TEXT));

    // For a design width of 375 the box is 300 wide: two buttons get (300 - 48) / 2 = 126 each,
    // with 16 units at both sides and between them, while a single button gets 150 and is centred.
    double bw = noLabel ? (w - 48) / 2 : w * 0.5, bh = 40, by = y + h - bh - 20;
    // Shared because the handlers of both buttons need the same callback.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(onAnswer));
    auto addButton = [&](const std::string& text, double bx, std::uint32_t fill, bool yes) {
        auto b = button(text, {bx, by, bw, bh}, fill);
        b->setName(yes ? "yesButton" : "noButton");
        // The alert owns the button and the button owns its handler, so a strong pointer here
        // would form a cycle that never frees the alert.
        std::weak_ptr<rt::Sprite> box = alert;
        b->on(rt::events::CLICK, [box, answer, yes](rt::Event&) {
            auto a = box.lock();
            if (!a || !a->parent()) return;  // answered already
            // Taken down before the callback runs, so onAnswer may open another alert and a second
            // click finds no parent. The local pointer a keeps the alert alive until the handler
            // ends.
            a->removeFromParent();
            if (*answer) (*answer)(yes);
        });
        alert->addChild(b);
    };
    if (noLabel) {
        addButton(yesLabel, x + 16, YES, true);
        addButton(*noLabel, x + w / 2 + 8, NO, false);
    } else {
        addButton(yesLabel, x + (w - bw) / 2, YES, true);
    }
    swallowPresses(*alert);
    panels_->addChild(alert);
}

void HostOverlay::setBanner(bool visible) {
    // Cleared in both cases, so repeated calls with true leave one banner, not a pile.
    banner_->removeChildren();
    if (!visible) return;
    auto banner = rt::make<rt::Sprite>();
    banner->setName("banner");
    banner->addChild(framedBox({8, BANNER_MARGIN, width_ - 16, BANNER_HEIGHT}, AD, AD_FRAME, 12));
    banner->addChild(
        label("Banner advertisement", 8, BANNER_MARGIN + BANNER_HEIGHT / 2, width_ - 16, 14, AD_TEXT));
    banner_->addChild(banner);
}

void HostOverlay::showAd(AdKind kind, std::int64_t ms) {
    raise();
    bool full = kind == AdKind::SceneChange;
    auto ad = blocker(width_, height_, full ? 0.55 : DIM_ALPHA);
    ad->setName(full ? "sceneChangeAd" : "embeddedAd");
    // On a 375 x 512 design area a scene-change advertisement is 343 x 448 and an embedded one
    // 262.5 x 160.
    double w = full ? width_ - 32 : width_ * 0.7, h = full ? height_ - 64 : 160;
    double x = (width_ - w) / 2, y = (height_ - h) / 2;
    ad->addChild(framedBox({x, y, w, h}, AD, AD_FRAME));
    ad->addChild(label(full ? "Advertisement" : "Sponsored", x, y + h / 2 - 12, w, 20, AD_TEXT, true));
    ad->addChild(label("tap to close", x, y + h / 2 + 18, w, 13, AD_TEXT));
    std::weak_ptr<rt::Sprite> self = ad;
    ad->on(rt::events::CLICK, [self](rt::Event&) {
        if (auto a = self.lock()) a->removeFromParent();
    });
    swallowPresses(*ad);
    panels_->addChild(ad);
    // The timer and the tap may come in either order; whichever is second finds the advertisement
    // already gone.
    removeLater(ad, ms);
}

void HostOverlay::showAppWall(const std::vector<Tile>& games) {
    raise();
    auto wall = blocker(width_, height_);
    wall->setName("appWall");
    // (n + 2) / 3 rounds the number of rows up: five games give two rows and a height of 330, no
    // games give 150 for the title and the button alone.
    double w = width_ - 40, h = 150 + 90 * ((games.size() + 2) / 3);
    double x = 20, y = (height_ - h) / 2;
    wall->addChild(framedBox({x, y, w, h}, PANEL, PANEL_FRAME, 24));
    wall->addChild(label("More games", x, y + 34, w, 20, TITLE, true));
    // Three tiles and four equal gaps fill the width; at a design width of 375, w is 335 and each
    // gap 35.75.
    double tile = 64, gap = (w - 3 * tile) / 4;
    for (std::size_t i = 0; i < games.size(); ++i) {
        // Index 4 falls in column 1 of row 1, one tile and gap to the right and 90 units down.
        double tx = x + gap + (i % 3) * (tile + gap), ty = y + 64 + (i / 3) * 90.0;
        if (games[i].icon) {
            auto icon = rt::make<rt::Bitmap>(games[i].icon);
            icon->setPosition(tx, ty);
            // Each axis is scaled by itself, so any picture fills the 64 x 64 tile, stretched if
            // it is not square. The lower bound of 1 prevents a division by zero.
            icon->setScaleX(tile / std::max(1, games[i].icon->width));
            icon->setScaleY(tile / std::max(1, games[i].icon->height));
            wall->addChild(icon);
        } else {
            wall->addChild(roundBox({tx, ty, tile, tile}, TILE_COLOURS[i % 5], 14));
            wall->addChild(label(games[i].name.substr(0, 1), tx, ty + tile / 2, tile, 28, BUTTON_TEXT, true));
        }
        // The caption reaches half a gap past the tile on both sides, so neighbouring captions
        // meet without overlapping.
        wall->addChild(label(games[i].name, tx - gap / 2, ty + tile + 12, tile + gap, 11, TEXT));
    }
    // The rows end at y + h - 86, which leaves 30 units above the button whatever the number of
    // rows.
    auto close = button("Close", {x + w / 2 - 60, y + h - 56, 120, 38}, NO);
    close->setName("closeButton");
    std::weak_ptr<rt::Sprite> self = wall;
    close->on(rt::events::CLICK, [self](rt::Event&) {
        if (auto a = self.lock()) a->removeFromParent();
    });
    wall->addChild(close);
    swallowPresses(*wall);
    panels_->addChild(wall);
}

void HostOverlay::setLogo(bool visible) {
    logo_->removeChildren();
    if (!visible) return;
    // Reached only when the badge is shown; hiding it leaves the stacking order alone.
    raise();
    auto badge = rt::make<rt::Sprite>();
    badge->setName("appStoreLogo");
    badge->addChild(framedBox({width_ - 76, 12, 64, 28}, TOAST, TOAST_FRAME, 14));
    badge->addChild(label("Games", width_ - 76, 26, 64, 12, TOAST_TEXT, true));
    logo_->addChild(badge);
}

void HostOverlay::removeLater(const std::shared_ptr<rt::DisplayObject>& object, std::int64_t ms) {
    // A negative delay counts as zero. Even then the removal is left to the loop's timers and not
    // done here.
    rt::Loop::current().timers().after(
        std::max<std::int64_t>(ms, 0),
        [weak = std::weak_ptr<rt::DisplayObject>(object)] {
            if (auto o = weak.lock()) o->removeFromParent();
        },
        object->lifeToken());
}
