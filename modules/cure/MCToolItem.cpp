/*
 * Mirrors the tool's status on a clip: the base class settles and reports the status, then the
 * matching frame and pointer input are set.
 */
#include "modules/cure/MCToolItem.h"

#include "modules/cure/ToolItemStatus.h"

std::unique_ptr<MCToolItem> MCToolItem::create(std::shared_ptr<rt::Clip> clip, int flags) {
    std::unique_ptr<MCToolItem> tool(new MCToolItem(std::move(clip), flags));
    tool->init();
    return tool;
}

MCToolItem::MCToolItem(std::shared_ptr<rt::Clip> clip, int flags) : ToolItem(clip, flags), toolMC(clip) {}

void MCToolItem::init() {
    ToolItem::init();
    toolMC->gotoAndStop(1);
}

void MCToolItem::setStatus(const std::string& status) {
    ToolItem::setStatus(status);
    // Input is switched on first at every call, so leaving "unavailable" restores it without a
    // branch of its own.
    toolMC->setTakesPointer(true);
    toolMC->setChildrenTakePointer(true);
    if (status == ToolItemStatus::UNAVAILABLE) {
        toolMC->gotoAndStop(2);
        toolMC->setTakesPointer(false);
        toolMC->setChildrenTakePointer(false);
    } else if (status == ToolItemStatus::DRAGGING) {
        toolMC->gotoAndStop(3);
    } else if (status == ToolItemStatus::CLEANING) {
        toolMC->gotoAndStop(4);
    } else {
        toolMC->gotoAndStop(1);
    }
}
