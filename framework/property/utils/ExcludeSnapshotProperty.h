#pragma once
// Keeps an element out of stage snapshots: hidden from "startStageSnapshot" to
// "endStageSnapshot" on the app-wide bus, then its visibility as it was. The behaviour ends
// itself when the element (or an ancestor) leaves the stage. It may be attached before the
// element is on the stage.
#include "property/inner/PropertyBase.h"

class ExcludeSnapshotProperty : public PropertyBase {
  public:
    ExcludeSnapshotProperty() = default;

    // The element's visibility when the last snapshot started.
    bool visibleValue = false;

  protected:
    void init() override;
    void dispose() override;

  private:
    void onSnapshotStart(rt::Event& event);
    void onSnapshotEnd(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
};
