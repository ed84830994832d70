/*
 * Two events on the app-wide bus drive this: the start saves the element's visibility and hides
 * it, the end writes the saved value back. Leaving the stage goes through dispose, which drops all
 * three listeners.
 */
#include "property/utils/ExcludeSnapshotProperty.h"

#include "GlobalEventDispacher.h"
#include "rt/display.h"

void ExcludeSnapshotProperty::init() {
    auto element = ui();
    if (!element) return;
    auto& bus = GlobalEventDispacher::instance();
    listenTo(bus, GlobalEventDispacher::START_STAGE_SNAPSHOT, &ExcludeSnapshotProperty::onSnapshotStart);
    listenTo(bus, GlobalEventDispacher::END_STAGE_SNAPSHOT, &ExcludeSnapshotProperty::onSnapshotEnd);
    listenTo(*element, rt::events::REMOVED_FROM_STAGE, &ExcludeSnapshotProperty::onRemovedFromStage);
}

void ExcludeSnapshotProperty::onSnapshotStart(rt::Event&) {
    auto element = ui();
    if (!element) return;
    // Saved before hiding, so an element that was already invisible stays invisible after the
    // snapshot.
    visibleValue = element->visible();
    element->setVisible(false);
}

void ExcludeSnapshotProperty::onSnapshotEnd(rt::Event&) {
    if (auto element = ui()) element->setVisible(visibleValue);
}

void ExcludeSnapshotProperty::onRemovedFromStage(rt::Event&) {
    dispose();
}

void ExcludeSnapshotProperty::dispose() {
    // The element is needed to remove its own listener, so this comes before the base step forgets
    // it; a repeated call stops here.
    auto element = ui();
    if (!element) return;
    auto& bus = GlobalEventDispacher::instance();
    stopListening(bus, GlobalEventDispacher::START_STAGE_SNAPSHOT);
    stopListening(bus, GlobalEventDispacher::END_STAGE_SNAPSHOT);
    stopListening(*element, rt::events::REMOVED_FROM_STAGE);
    PropertyBase::dispose();
}
