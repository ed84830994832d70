#pragma once
// A child playing scene one, through the stage only (press, move, release; never a handler), on
// the scene made as the level's document makes it. The play itself is the shared scene player's
// (tests/support), so the front end's tests play the levels the same way.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "ScenePlayer.h"
#include "design/FoodBarPanel.h"
#include "design/JuicerPanel.h"
#include "design/PartOne.h"
#include "game/GameEvent.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemStatus.h"
#include "rt/stage.h"

class PartOnePlayTest : public LevelTest, public scene_play::ScenePlayer {
  protected:
    explicit PartOnePlayTest(bool debug = true) : LevelTest(debug), ScenePlayer(game, space, host) {}

    // The scene, made as the level's document makes it, with its events written down.
    void openScene() {
        scene = make<pramvale::PartOne>();
        for (const std::string& type : {std::string(pramvale::scene_event::TIMER_PANEL_START),
                                        context().names().partOneOver(), std::string(GameEvent::LEVEL_QUIT)})
            scene->on(type, [this](rt::Event& e) { events.push_back(e.type()); });
        game.stage().addChild(scene);
    }
};
