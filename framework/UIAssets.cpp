/*
 * Makes a new display object from the shared pack at each call, opening the pack if it is not open
 * yet. Symbols wanted only as containers go through one checked helper, while clips come straight
 * from the pack's own clip call.
 */
#include "UIAssets.h"

#include "FrameworkArt.h"
#include "SoundAssets.h"

namespace art = framework_art;

namespace {
std::shared_ptr<rt::Container> makeContainer(const char* className) {
    // The cast gives null for an object that is no container, so callers get an error naming the
    // pack and the class instead of an empty pointer.
    auto made = std::dynamic_pointer_cast<rt::Container>(LibAssets::pack()->create(className));
    if (!made) throw rt::ArtError(LibAssets::path(), className, "kind", "not a container");
    return made;
}
}  // namespace

std::shared_ptr<rt::Container> UIAssets::lockImage() {
    return makeContainer(art::kLockImage);
}

std::shared_ptr<rt::Clip> UIAssets::loadingMC() {
    return LibAssets::pack()->createClip(art::kLoadingClip);
}

std::shared_ptr<rt::Clip> UIAssets::circleTip() {
    auto tip = LibAssets::pack()->createClip(art::kCircleTip);
    tip->setAlpha(CIRCLE_TIP_ALPHA);
    return tip;
}

std::shared_ptr<rt::Container> UIAssets::fingerTapTip() {
    return makeContainer(art::kFingerTapTip);
}

std::shared_ptr<rt::Clip> UIAssets::flashEffect() {
    return LibAssets::pack()->createClip(art::kFlashEffect);
}
