/*
 * Plays the mini game from its prompt to its success panel, with the game's phase and the
 * registered pop-ups telling when to go on. The button for each tap is read from the block art on
 * show, so no order of blocks is assumed. Both panels are found by pop-up id and pressed only
 * after a pause for their growth.
 */
#include "MiniGamePlay.h"

#include "LR004.h"
#include "LR004Art.h"
#include "property/PropertyManager.h"

namespace road {

namespace {

namespace art = lr004_art;

// Null while the pop-up is not registered, which is what the waits in play() poll for.
rt::DisplayObject* popupPanel(const char* popupId) {
    auto popup = PropertyManager::getProperty(popupId);
    return popup ? popup->ui().get() : nullptr;
}

// The lowest block not yet sorted points left or right: its art holds "leftBlock" or
// "rightBlock".
const char* buttonFor(const rt::DisplayObject& holder, bool wrong) {
    const auto* stack = holder.as<rt::Container>();
    if (stack)
        for (const auto& child : stack->children()) {
            // Sorted blocks are hidden, so the first visible child is the next one to sort.
            if (!child->visible()) continue;
            const auto* block = child->as<rt::Container>();
            const bool left = block && block->childByName("leftBlock");
            // With wrong set the choice flips: a left block gives the right button.
            return left != wrong ? art::kLeftButton : art::kRightButton;
        }
    throw RoadStopped("the mini game has no block left to sort");
}

}  // namespace

void MiniGamePlay::sortAll() {
    const rt::DisplayObject& holder = need(&game_, art::kStackHolder);
    // One tap per block at most, ending early if the phase leaves Playing.
    for (int i = 0; i < LR004::STACK_SIZE && game_.phase() == LR004::Phase::Playing; ++i) {
        finger_.tap(need(&game_, buttonFor(holder, false)));
        finger_.frames(2);
    }
    finger_.waitFor([&] { return game_.phase() == LR004::Phase::Won; }, "the mini game won");
}

void MiniGamePlay::play(bool loseFirst) {
    finger_.waitFor([&] { return popupPanel(LR004::PROMPT_POPUP_ID) != nullptr; }, "the mini game's prompt");
    finger_.wait(600);  // grown in
    finger_.click(need(popupPanel(LR004::PROMPT_POPUP_ID), art::kPromptStartButton));
    finger_.waitFor([&] { return game_.phase() == LR004::Phase::Playing; }, "the mini game's round");
    if (loseFirst) {
        finger_.frames(3);
        finger_.tap(need(&game_, buttonFor(need(&game_, art::kStackHolder), true)));
        finger_.waitFor([&] { return popupPanel(LR004::FAIL_POPUP_ID) != nullptr; }, "the failure panel");
        finger_.wait(600);
        // The failure's advertisement goes by itself before the panel's button can be reached.
        finger_.click(need(popupPanel(LR004::FAIL_POPUP_ID), art::kDoneButton));
        // The new round must have begun, or sortAll would skip its loop.
        finger_.waitFor([&] { return game_.phase() == LR004::Phase::Playing; }, "the mini game played again");
    }
    sortAll();
    finger_.waitFor([&] { return popupPanel(LR004::SUCCESS_POPUP_ID) != nullptr; }, "the success panel");
    finger_.wait(600);
    finger_.click(need(popupPanel(LR004::SUCCESS_POPUP_ID), art::kDoneButton));
}

}  // namespace road
