/*
 * Builds the elements that scenes have in common and wires their clicks. Each function creates its
 * art through the scene's LevelWork, corrects or stretches its size, places it in design units and
 * adds it to the scene. The click handlers report back by dispatching events on the scene itself,
 * so a scene's owner only needs to listen there.
 */
#include "design/SceneFrame.h"

#include "api/AdAPI.h"
#include "design/LevelContext.h"
#include "design/Musics.h"
#include "design/Units.h"
#include "game/GameEvent.h"
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"

namespace pramvale {

std::shared_ptr<rt::DisplayObject> SceneFrame::addBackground(rt::Container& scene, LevelWork& work,
                                                             std::string_view symbol) {
    auto bg = work.context().create(symbol);
    bg->setTakesPointer(false);
    if (auto* c = bg->as<rt::Container>()) c->setChildrenTakePointer(false);
    bg->setWidth(units::W());
    bg->setHeight(units::H());
    // Index 0 puts the art under whatever the scene already holds, so the background need not be
    // added first.
    scene.addChildAt(bg, 0);
    return bg;
}

SceneFrame::HomeButtons SceneFrame::addHomeButtons(rt::Container& scene, LevelWork& work,
                                                   std::function<void()> onClick) {
    HomeButtons made;
    made.homeBtn = work.context().create(symbol::HOME_BTN);
    rt::DisplayObject& home = *made.homeBtn;
    // The size is corrected first because the position is computed from the width and height. A
    // button 50 units wide on the 375 wide design area gets x = 375 - 30 = 345.
    LayoutUtils::adjustSize(home);
    home.setX(units::W() - home.width() * 0.6);
    home.setY(home.height() * 0.5 + units::sh(HOME_TOP_POINTS * units::d()));
    scene.addChild(made.homeBtn);
    PropertyManager::addProperty(made.homeBtn, std::make_shared<ButtonProperty>());
    // The work is the scene's own, so whatever it runs runs only while the scene lives (the
    // scene may be under construction here, before anything holds it).
    rt::Container* owner = &scene;
    work.listen(home, rt::events::CLICK, [&work, owner, onClick](rt::Event&) {
        AdAPI::showSceneChangeAd();
        if (onClick) onClick();
        work.after(HOME_QUIT_DELAY_MS, [owner] { owner->dispatch(GameEvent(GameEvent::LEVEL_QUIT)); });
    });

    made.appStoreBtn = rt::make<AppStoreButton>(GameInfo::isPad ? PAD_ICON_SIZE : PHONE_ICON_SIZE);
    made.appStoreBtn->setX(home.x());
    // Stacked from the home button's final position, so it must be placed after that button: its y
    // is the home y plus the full home height plus the gap.
    made.appStoreBtn->setY(home.y() + home.height() + units::sh(APP_WALL_GAP_POINTS * units::d()));
    scene.addChild(made.appStoreBtn);
    return made;
}

std::shared_ptr<rt::DisplayObject> SceneFrame::addNextButton(rt::Container& scene, LevelWork& work,
                                                             const std::string& endEvent,
                                                             std::function<void()> beforeEndEvent) {
    auto next = work.context().create(symbol::NEXT_BTN);
    next->setName(symbol::NEXT_BTN);  // for scripted players
    LayoutUtils::adjustSize(*next);
    next->setX(units::W() - next->width() * 0.6);
    next->setY(units::H() - next->height() * 0.6);
    scene.addChild(next);
    PropertyManager::addProperty(next, std::make_shared<ButtonProperty>());
    rt::Container* owner = &scene;
    // The button owns its listener, so a strong pointer in the handler would keep the button alive
    // through itself. The space is held weakly too, because the end event may bring the level down
    // before the sound is due.
    std::weak_ptr<rt::DisplayObject> weakNext = next;
    std::weak_ptr<ModuleSpace> weakSpace = work.space().weak_from_this();
    work.listen(*next, rt::events::CLICK, [weakSpace, owner, weakNext, endEvent, beforeEndEvent](rt::Event&) {
        auto button = weakNext.lock();
        // A button without a parent has already been used; this and the removal below, done before
        // anything else runs, let the end event go out once.
        if (!button || button->parent() == nullptr) return;
        button->removeFromParent();
        if (beforeEndEvent) beforeEndEvent();
        // The scene stays alive through its own dispatch, whatever its listeners do.
        owner->dispatch(endEvent);
        // The end event may have ended the level; the sound belongs to it.
        if (auto space = weakSpace.lock(); space && !space->ended()) {
            Musics& musics = Musics::of(*space);
            musics.play(musics.FX_OVER);
        }
    });
    return next;
}

}  // namespace pramvale
