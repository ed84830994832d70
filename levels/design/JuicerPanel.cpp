/*
 * Runs one recipe from the draw to the closing of its pop-up. The drawn numbers decide which
 * fruits become tools of the care module and which merely shake; the module then reports each
 * fruit that went in, and the third starts the juicer clip. The clip's own end event finishes the
 * panel. Closing early and finishing both go through stopListening(), whose flag nothing resets,
 * so a panel serves for one recipe.
 */
#include "design/JuicerPanel.h"

#include <algorithm>

#include "design/ArtLookup.h"
#include "design/LevelContext.h"
#include "design/Musics.h"
#include "design/PlayerGuide.h"
#include "design/Popups.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemProperty.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "property/core/PopupProperty.h"

namespace pramvale {

JuicerPanel::JuicerPanel() {
    build();
}

JuicerPanel::~JuicerPanel() {
    // Delayed calls and listeners use this panel and its art, so they end before the pop-up is
    // taken down.
    work_.stop();
    if (juicerMc) takeDownPopup(POPUP_ID, *juicerMc);
}

bool JuicerPanel::closeAnswers() const {
    return closeBtn != nullptr && closeBtn->takesPointer();
}

void JuicerPanel::build() {
    LevelContext& context = work_.context();
    juicerMc = context.createContainer(symbol::JUICER_PANEL);
    // Registered under POPUP_ID because the pop-up is closed by that name, here and by the level
    // when its time runs out.
    PropertyManager::addProperty(
        juicerMc, std::make_shared<PopupProperty>(false, context.sound(sound::PANEL), POPUP_SCALE), POPUP_ID);

    items = &child<rt::Container>(*juicerMc, "items");
    tools = &child<rt::Container>(*juicerMc, "tools");
    dirtys = &child<rt::Container>(*juicerMc, "dirtys");
    juicer = &child<rt::Clip>(*dirtys, "juicer");
    closeBtn = &child(*juicerMc, "closeBtn");

    work_.listen(*closeBtn, rt::events::CLICK, [this](rt::Event&) { onClose(); });
    PropertyManager::addProperty(closeBtn, std::make_shared<ButtonProperty>());
    // Stays dead until showGuideAndClose() turns it on.
    setAnswersPointer(*closeBtn, false);

    // The recipe has to be drawn first: setUpCare() sorts the fruits by it.
    drawRecipe();
    setUpCare();
    work_.after(CLOSE_LIVE_AFTER_MS, [this] { showGuideAndClose(); });
}

// Draws numbers from 1 to 8 and drops repeats: 5, 5, 2, 7 leaves the recipe 5, 2, 7. A random
// value of 0.3 gives 1 + 2.4 = 3.4, cut to 3.
void JuicerPanel::drawRecipe() {
    while (static_cast<int>(itemArr.size()) < RECIPE_SIZE) {
        const int v = static_cast<int>(1 + FRUIT_COUNT * work_.context().random());
        if (std::find(itemArr.begin(), itemArr.end(), v) == itemArr.end()) itemArr.push_back(v);
    }
    // The frame number is the fruit number, so with 5 drawn first "item1" stops at frame 5.
    for (std::size_t k = 0; k < itemMcArr.size(); ++k)
        child<rt::Clip>(*items, itemMcArr[k]).gotoAndStop(itemArr[k]);
}

// Splits the art between the care module and plain listeners. The module must exist before slots
// and fruits are handed to it.
void JuicerPanel::setUpCare() {
    cureModule = std::make_unique<CureModule>();
    work_.listen(*cureModule, CureEvent::TOOL_ALL_DIRTY_CLEANED,
                 [this](rt::Event& e) { onFruitIn(static_cast<CureEvent&>(e)); });
    // Every spot is one of the recipe's slots or a slot nobody fills: nothing to do then.
    work_.listen(*cureModule, CureEvent::MODULE_ALL_DIRTY_CLEANED, [](rt::Event&) {});

    auto slots = dirtys->children();
    // The juicer clip lies in the same container; the name test keeps it from being registered as
    // a slot.
    for (auto& slot : slots)
        if (startsWithNoCase(slot->name(), "dirty"))
            if (auto* clip = slot->as<rt::Clip>())
                cureModule->addCureItemUI(clip, CureItemProperty::AUTO_CLEAN_WHEN_CATCHED);

    auto fruits = tools->children();
    for (auto& fruit : fruits) {
        if (!startsWithNoCase(fruit->name(), "tool")) continue;
        // With the recipe 5, 2, 7 "tool2" becomes a care tool, while "tool3" gets the refusing
        // listener.
        const bool inRecipe = std::any_of(itemArr.begin(), itemArr.end(),
                                          [&](int n) { return fruit->name() == "tool" + std::to_string(n); });
        if (inRecipe) {
            if (auto* container = fruit->as<rt::Container>())
                cureModule->addToolItemUI(container, ToolItemProperty::ZOOM_OUT_WHEN_CATCHED);
        } else {
            std::weak_ptr<rt::DisplayObject> weak = fruit;
            work_.listen(*fruit, rt::events::PRESS, [this, weak](rt::Event&) {
                if (auto f = weak.lock()) refuse(*f);
            });
        }
    }
}

// Runs once, a second after the build. The pop-up may have been closed or taken off the stage by
// then, hence the test before anything is shown.
void JuicerPanel::showGuideAndClose() {
    // A juicer already closed (by the level's time) shows no hand over nothing.
    if (stopped_ || !juicerMc->onStage()) return;
    setAnswersPointer(*closeBtn, true);
    auto guide = PlayerGuide::of(work_.space());
    addChild(guide);
    // The recipe is never empty here, and its first fruit is one that the care module accepts.
    const rt::DisplayObject& firstFruit = child(*tools, "tool" + std::to_string(itemArr.front()));
    const rt::DisplayObject& firstSlot = child(*dirtys, "dirty1_1");
    guide->showGuideHand(firstFruit.localToStage({0, 0}), firstSlot.localToStage({0, 0}));
}

// Shakes a fruit that is not in the recipe: right by a fifth of its height, then back by the same
// amount, so one 100 high moves 20. It takes no pointer until it is back; a second press during
// the shake would add another shift.
void JuicerPanel::refuse(rt::DisplayObject& fruit) {
    Musics& musics = Musics::of(work_.space());
    musics.play(musics.FX_AO);
    setAnswersPointer(fruit, false);
    const double shift = fruit.height() * SHAKE_SHARE;
    std::weak_ptr<rt::DisplayObject> weak = fruit.weak_from_this();
    rt::TweenOptions there;
    // The fruit may be gone between the two halves, so each step locks it anew.
    there.onComplete = [this, weak, shift] {
        auto f = weak.lock();
        if (!f) return;
        rt::TweenOptions back;
        back.ease = rt::Ease::BackOut;
        back.onComplete = [weak] {
            if (auto g = weak.lock()) setAnswersPointer(*g, true);
        };
        work_.tween(*f, SHAKE_SECONDS, {{rt::Prop::X, f->x() - shift}}, back);
    };
    work_.tween(fruit, SHAKE_SECONDS, {{rt::Prop::X, fruit.x() + shift}}, there);
}

// Ticks off a fruit and starts the juicer at the third. An event without a tool, its picture or a
// name is left out of the count.
void JuicerPanel::onFruitIn(CureEvent& event) {
    if (event.toolItem() == nullptr || event.toolItem()->ui() == nullptr) return;
    const std::string& name = event.toolItem()->ui()->name();
    if (name.empty()) return;
    // Fruit numbers have a single digit, so the last character is enough: "tool7" gives 7.
    const int n = name.back() - '0';
    ++fruitsInt;
    // The place in the recipe picks the display slot: for 5, 2, 7 fruit 7 ticks "item3".
    for (std::size_t k = 0; k < itemArr.size(); ++k)
        if (itemArr[k] == n)
            child<rt::Clip>(child<rt::Container>(*items, itemMcArr[k]), "yesMc").gotoAndStop(2);
    if (fruitsInt == RECIPE_SIZE) {
        Musics& musics = Musics::of(work_.space());
        musics.play(musics.FX_YES);
        juicer->play();
        watchJuicer();
    }
    // One listener, however often this runs.
    work_.unlisten(*juicer, JUICER_DONE);
    work_.listen(*juicer, JUICER_DONE, [this](rt::Event&) { onJuicerDone(); });
}

void JuicerPanel::watchJuicer() {
    work_.watchFrames(*juicer, [this] {
        // Compares with "less than" rather than "equal", so the recipe is hidden even if frame 60
        // itself is not seen.
        if (juicer->currentFrame() < HIDE_RECIPE_FROM_FRAME) return;
        for (const std::string& slot : itemMcArr) child(*items, slot).setVisible(false);
        work_.unwatchFrames(*juicer);
    });
}

// The event goes out before the wait, so the scene hears of the juice while the pop-up is still
// showing. The delayed close still runs after stopListening(), which removes listeners but not
// timers.
void JuicerPanel::onJuicerDone() {
    dispatch(JUICER_OVER);
    stopListening();
    work_.after(CLOSE_AFTER_JUICE_MS, [this] { closePopup(POPUP_ID, *juicerMc); });
}

void JuicerPanel::onClose() {
    // Once the third fruit is in, the button can no longer cut the juicer short; it ends by its
    // own event.
    if (fruitsInt >= RECIPE_SIZE || stopped_) return;
    closePopup(POPUP_ID, *juicerMc);
    stopListening();
}

// Removes the listeners but keeps the care module, which care() still hands out. The flag also
// stops a guide hand that is still waiting to be shown.
void JuicerPanel::stopListening() {
    stopped_ = true;
    work_.unlisten(*closeBtn, rt::events::CLICK);
    work_.unwatchFrames(*juicer);
    work_.unlisten(*juicer, JUICER_DONE);
    if (cureModule) {
        work_.unlisten(*cureModule, CureEvent::TOOL_ALL_DIRTY_CLEANED);
        work_.unlisten(*cureModule, CureEvent::MODULE_ALL_DIRTY_CLEANED);
    }
}

}  // namespace pramvale
