/*
 * Stateless helpers for text, stage drawing, display-tree teardown, bitmaps and class lookup. The
 * teardown methods share one loop that takes children off from the end, with a flag choosing how
 * nested containers are treated. getResClass only finds a class; the ResClass it returns makes the
 * instances later.
 */
#include "utils/GameUtils.h"

#include <cstdint>

#include "GlobalEventDispacher.h"
#include "api/UtilsAPI.h"
#include "game/GameModuleBase.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/display.h"
#include "rt/render.h"

// Examples: 1001 gives "2s", 59001 gives "60s", 60000 gives "1m" and 60001 gives "2m". The 64-bit
// sum keeps n + d - 1 from overflowing for an ms near the int limit.
std::string GameUtils::formatTrackTime(int ms) {
    // Whole-number ceilings; ms is not negative in use, and -0 must not show as "-0".
    auto ceilDiv = [](std::int64_t n, std::int64_t d) { return n > 0 ? (n + d - 1) / d : n / d; };
    if (ms < 60000) return std::to_string(ceilDiv(ms, 1000)) + "s";
    return std::to_string(ceilDiv(ms, 60000)) + "m";
}

void GameUtils::gotoRateMe() {
    UtilsAPI::rateMe();
}

std::shared_ptr<rt::Bitmap> GameUtils::getStageSnapshot() {
    if (!GameInfo::stage) return nullptr;
    GlobalEventDispacher& bus = GlobalEventDispacher::instance();
    bus.dispatch(GlobalEventDispacher::START_STAGE_SNAPSHOT);
    // Hidden elements come back even when the drawing fails.
    struct EndOnExit {
        GlobalEventDispacher& bus;
        // Runs after the returned bitmap has been built, so listeners hear the end only when the
        // drawing is finished.
        ~EndOnExit() { bus.dispatch(GlobalEventDispacher::END_STAGE_SNAPSHOT); }
    } end{bus};
    int w = static_cast<int>(GameInfo::screenWidth);
    int h = static_cast<int>(GameInfo::screenHeight);
    // Uses the truncated sizes, the same ones the image is made with.
    rt::Matrix scale =
        rt::Matrix::scaling(w / GameInfo::stageOriginalWidth, h / GameInfo::stageOriginalHeight);
    return rt::make<rt::Bitmap>(rt::drawToImage(*GameInfo::stage, w, h, scale), true);
}

namespace {

// One child of a teardown. A sprite's teardown empties every child container (clips too);
// a clip's teardown empties only child clips and merely removes other containers.
void tearDownChild(rt::DisplayObject& child, bool clipTeardown) {
    if (auto* bitmap = child.as<rt::Bitmap>()) {
        bitmap->dispose();
    } else if (auto* shape = child.as<rt::Shape>()) {
        shape->clear();
    } else if (clipTeardown) {
        if (auto* clip = child.as<rt::Clip>()) GameUtils::distoryMc(clip);
    } else if (auto* container = child.as<rt::Container>()) {
        GameUtils::distorySprite(container);
    }
}

void removeChildrenFromLast(rt::Container& container, bool clipTeardown) {
    // The count is read again each round, so the loop stays correct if a teardown changes the
    // list.
    while (container.numChildren() > 0) {
        std::size_t last = container.numChildren() - 1;
        // Held while torn down, so the child outlives its removal from the tree.
        std::shared_ptr<rt::DisplayObject> child = container.removeChildAt(last);
        if (child) tearDownChild(*child, clipTeardown);
    }
}

}  // namespace

void GameUtils::distorySprite(rt::Container* container) {
    if (!container) return;
    removeChildrenFromLast(*container, false);
}

rt::Clip* GameUtils::clearMc(rt::Clip* clip) {
    // The null check comes here, so distoryMc can pass its argument on unchecked.
    if (!clip) return nullptr;
    clip->stop();
    removeChildrenFromLast(*clip, true);
    return clip;
}

void GameUtils::distoryMc(rt::Clip* clip) {
    clearMc(clip);
}

std::shared_ptr<rt::Bitmap> GameUtils::creatbitmap(std::shared_ptr<const rt::Image> image) {
    auto bitmap = rt::make<rt::Bitmap>(image);
    // A 101 x 60 image goes to (-50.5, -30); dividing by 2.0 keeps the half pixel. Without an
    // image the bitmap stays where it was made.
    if (image) bitmap->setPosition(-image->width / 2.0, -image->height / 2.0);
    return bitmap;
}

std::shared_ptr<rt::Sprite> GameUtils::creatBitmap(std::shared_ptr<const rt::Image> image) {
    // The offset sits on the inner bitmap, so callers can position the holder without losing the
    // centring.
    auto holder = rt::make<rt::Sprite>();
    holder->addChild(creatbitmap(std::move(image)));
    return holder;
}

bool GameUtils::saveImage(const rt::Image&) {
    return false;
}

std::shared_ptr<rt::DisplayObject> ResClass::create() const {
    // A symbol comes from the pack held since the lookup, even if another module runs by now. A
    // document class is made in whichever space is current at this call.
    if (kind_ == Kind::Symbol) return pack_->create(name_);
    return ModuleRegistry::create(name_, ModuleSpace::current());
}

std::optional<ResClass> GameUtils::getResClass(const std::string& name) {
    const std::shared_ptr<const rt::ArtPack>& art = ModuleSpace::current().art();
    // Art goes first, so a symbol hides a document class of the same name, and so does a sound,
    // which ends the search with no class. Without art only the registry is asked.
    if (art) {
        if (art->hasSymbol(name)) return ResClass(name, ResClass::Kind::Symbol, art);
        if (art->sound(name)) return std::nullopt;
    }
    if (ModuleRegistry::has(name)) return ResClass(name, ResClass::Kind::DocumentClass, nullptr);
    throw ResClassLookupError(name);
}
