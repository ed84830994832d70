#pragma once
// The care scenes of scenes two and three and their panels, played as scene one is: the tools'
// drags and the badges are the shared scene player's (tests/support).
#include "PartOnePlay.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/CureModule.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemStatus.h"
#include "rt/clip.h"
#include "rt/stage.h"

class ScenePlayTest : public PartOnePlayTest {
  protected:
    explicit ScenePlayTest(bool debug = true) : PartOnePlayTest(debug) {}
};
