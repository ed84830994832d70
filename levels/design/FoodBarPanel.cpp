/*
 * Runs one drag-and-drop round after another over a row of foods. The constructor raises the bar
 * and draws a wanted number; a press moves a food from the row to the stage, and pointer moves
 * test it against the mouth point held in the shared state. Touching the mouth leads through
 * flyBack() to backInRow(), which counts the food and draws again or ends the bar; a release
 * before that leads to onDrop(), which counts nothing. The flags inFlight_, inHand_ and ending_
 * keep these paths apart, so only one food is out at a time.
 */
#include "design/FoodBarPanel.h"

#include <cctype>

#include "UIAssets.h"
#include "design/ArtLookup.h"
#include "design/LevelContext.h"
#include "design/Musics.h"
#include "design/PlayerGuide.h"
#include "design/Units.h"
#include "game/ModuleSpace.h"
#include "layout/LayoutUtils.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "property/core/GetFreeProperty.h"
#include "rt/stage.h"

namespace pramvale {

namespace {
// The foods whose first press belongs to a watch-an-ad badge, with their badge pictures.
constexpr struct {
    // Compared with the full name of a child of the row; the badge is looked up by name in the
    // same row.
    const char* food;
    const char* badge;
} BADGED_FOODS[] = {{"tool6", "getfree_mc6"}, {"tool9", "getfree_mc9"}};
}  // namespace

FoodBarPanel::Shared& FoodBarPanel::shared(ModuleSpace& space) {
    return space.state<Shared>();
}

FoodBarPanel::Shared& FoodBarPanel::shared() {
    return shared(ModuleSpace::current());
}

// shared_ has to be bound before build() runs, because the first draw already writes the wanted
// number into it.
FoodBarPanel::FoodBarPanel() : shared_(shared()) {
    build();
}

FoodBarPanel::~FoodBarPanel() {
    // The callbacks of work_ capture this panel, so they are ended before the food and the members
    // go.
    work_.stop();
    // A food in hand lies on the stage, outside the panel: it goes with the panel.
    if (toolFoodMc && toolFoodMc->parent() != nullptr && toolFoodMc->parent() == dragStage_) {
        // The stage may be dragging something else by now; only a drag of this very food is ended.
        if (dragStage_->dragged() == toolFoodMc.get()) dragStage_->stopDrag();
        toolFoodMc->removeFromParent();
    }
}

void FoodBarPanel::build() {
    foodBarMc = work_.context().createContainer(symbol::FOOD_BAR);
    addChild(foodBarMc);
    // One screen width for each page: with a W of 375 the bar becomes 1125 wide.
    LayoutUtils::adjustWidthTo(*foodBarMc, units::W() * PAGES);
    foodBarMc->setX(0);
    // Starts one bar height below its resting place, y = H; endBar() slides it back to this same
    // y.
    foodBarMc->setY(units::H() + foodBarMc->height());
    rt::TweenOptions rise;
    // The hand's start is worked out when the rise is over, since the stage position of "tool1"
    // moves with the bar until then.
    rise.onComplete = [this] {
        auto guide = PlayerGuide::of(work_.space());
        addChild(guide);
        guide->showGuideHand(child(*foodTool, "tool1").localToStage({0, 0}), shared_.eatFoodPoint);
    };
    work_.tween(*foodBarMc, RISE_SECONDS, {{rt::Prop::Y, units::H()}}, rise);

    // The plain pointers taken here point into the art that foodBarMc holds; they own nothing and
    // must not be used after it is gone.
    foodTool = &child<rt::Container>(*foodBarMc, "tools");
    foodProgress = &child<rt::Clip>(*foodBarMc, "progress");
    leftBtn = &child(*foodBarMc, "leftBtn");
    rightBtn = &child(*foodBarMc, "rightBtn");

    PropertyManager::addProperty(leftBtn, std::make_shared<ButtonProperty>());
    PropertyManager::addProperty(rightBtn, std::make_shared<ButtonProperty>());
    work_.listen(*leftBtn, rt::events::CLICK, [this](rt::Event&) { page(true); });
    work_.listen(*rightBtn, rt::events::CLICK, [this](rt::Event&) { page(false); });
    // The bar opens on page 0, where there is no earlier page to go back to.
    rightBtn->setVisible(false);

    // The distance of one page, measured while all foods are still in the row: a row 1125 wide
    // gives 375.
    toolMoveNum = foodTool->width() / PAGES;

    drawWantedFood();

    // A copy: picking a food up takes it out of the row.
    auto foods = foodTool->children();
    for (auto& food : foods) {
        // Skips the row's other children, such as the badge pictures, whose names do not contain
        // "tool".
        if (food->name().find("tool") == std::string::npos) continue;
        PropertyManager::addProperty(food, std::make_shared<ButtonProperty>());
        // Held weakly, so that a food's own listener does not keep that food alive.
        std::weak_ptr<rt::DisplayObject> weak = food;
        work_.listen(*food, rt::events::PRESS, [this, weak](rt::Event&) {
            if (auto f = weak.lock()) pickUp(*f);
        });
        for (auto& badged : BADGED_FOODS)
            if (food->name() == badged.food)
                PropertyManager::addProperty(
                    food, std::make_shared<GetFreeProperty>(childPtr(*foodTool, badged.badge)));
    }
}

// Draws a number from 1 to 9 and repeats until it differs from the last one, so the same food is
// never wanted twice running. A random value of 0.5 gives 1 + 4.5 = 5.5, cut to 5. As foodYesInt
// starts at 1, the first draw is never 1.
void FoodBarPanel::drawWantedFood() {
    int v;
    do {
        v = static_cast<int>(1 + FOOD_COUNT * work_.context().random());
    } while (v == foodYesInt);
    foodYesInt = v;
    // Written before the event goes out, so that a listener reading the shared state finds the new
    // number.
    shared_.itemInt = v;
    dispatch(FOOD_RAM_INT);
}

// clickLeftInt is the page, 0 to 2, and clickRightInt is always its negative. From page 0 a step
// forward gives 1 and -1 and shows the right button; the next gives 2 and -2 and hides the left
// one. Change both counters together, as each direction tests its own.
void FoodBarPanel::page(bool toNextPage) {
    // The target is reckoned from the row's present x, so a click during a move would leave the
    // row between two pages.
    if (isClickMobileBtn) return;
    double target;
    if (toNextPage) {
        if (clickLeftInt == PAGES - 1) return;
        ++clickLeftInt;
        --clickRightInt;
        if (clickLeftInt == PAGES - 1) leftBtn->setVisible(false);
        if (clickLeftInt > 0) rightBtn->setVisible(true);
        target = foodTool->x() - toolMoveNum;
    } else {
        if (clickRightInt == 0) return;
        --clickLeftInt;
        ++clickRightInt;
        if (clickRightInt == 0) rightBtn->setVisible(false);
        if (clickRightInt < 0) leftBtn->setVisible(true);
        target = foodTool->x() + toolMoveNum;
    }
    // Set only after the end-of-row returns, because nothing but the end of the move clears it.
    isClickMobileBtn = true;
    rt::TweenOptions move;
    move.ease = rt::Ease::BackInOut;
    move.onComplete = [this] { isClickMobileBtn = false; };
    work_.tween(*foodTool, PAGE_SECONDS, {{rt::Prop::X, target}}, move);
}

// Takes a food out of the row and into the hand. A press is ignored while another food is out,
// during its flight home too, and once the bar is ending.
void FoodBarPanel::pickUp(rt::DisplayObject& food) {
    rt::Stage* stage = food.stage();
    if (stage == nullptr || inFlight_ || ending_) return;

    circleTip_ = UIAssets::circleTip();
    addChild(circleTip_);
    LayoutUtils::adjustSize(*circleTip_);
    // The mouth is kept in stage coordinates, while the tip is a child of this panel.
    const rt::Point tipAt = stageToLocal(shared_.eatFoodPoint);
    circleTip_->setPosition(tipAt.x, tipAt.y);
    // The next release anywhere takes the tip away and, while the food is still in hand, drops it.
    work_.listen(*stage, rt::events::RELEASE, [this, stage](rt::Event&) {
        work_.unlisten(*stage, rt::events::RELEASE);
        if (circleTip_) circleTip_->removeFromParent();
        circleTip_.reset();
        // If the food has touched the mouth, onFoodMove() has cleared inHand_ and its flight
        // brings it back; dropping it here would start a second way home.
        if (inHand_) onDrop();
    });

    setRowAnswers(false);
    toolFoodMc = food.shared_from_this();
    // The place is in the row's own coordinates, so it stays right even if the row is paged
    // meanwhile.
    toolPoint = {food.x(), food.y()};
    inFlight_ = true;
    inHand_ = true;
    wantedHit_ = false;

    // Onto the stage above everything, its own scale kept, its origin on the pointer.
    stage->addChild(toolFoodMc);
    toolFoodMc->setPosition(stage->pointer().x, stage->pointer().y);
    dragStage_ = stage;
    stage->startDrag(*toolFoodMc, true);
    work_.listen(*toolFoodMc, rt::events::POINTER_MOVE, [this](rt::Event&) { onFoodMove(); });
}

// The first move at which the food's bounds contain the mouth point decides the outcome, without
// waiting for the release. Clearing inHand_ makes sure that it is decided once.
void FoodBarPanel::onFoodMove() {
    if (!inHand_ || !toolFoodMc->stageBounds().contains(shared_.eatFoodPoint)) return;
    inHand_ = false;
    if (dragStage_ != nullptr && dragStage_->dragged() == toolFoodMc.get()) dragStage_->stopDrag();
    work_.unlisten(*toolFoodMc, rt::events::POINTER_MOVE);

    rt::DisplayObject& food = *toolFoodMc;
    Musics& musics = Musics::of(work_.space());
    rt::TweenOptions flight;
    flight.onComplete = [this] { flyBack(); };
    if (foodNumber(food) == foodYesInt) {
        wantedHit_ = true;
        foodProgress->play();
        musics.play(musics.FX_YES);
        // The tween sets x and y in the coordinates of the food's parent, at this moment the
        // stage, so the mouth is converted to those.
        const rt::Point mouth = food.parent()->stageToLocal(shared_.eatFoodPoint);
        work_.tween(food, EAT_SECONDS,
                    {{rt::Prop::X, mouth.x},
                     {rt::Prop::Y, mouth.y},
                     {rt::Prop::Width, food.width() / 5},
                     {rt::Prop::Height, food.height() / 5},
                     {rt::Prop::Alpha, 0}},
                    flight);
    } else {
        musics.play(musics.FX_AO);
        flight.ease = rt::Ease::BounceOut;
        // An unwanted food springs aside by half its width: one 80 wide at x 200 ends at 240, then
        // flies home.
        work_.tween(food, BOUNCE_SECONDS, {{rt::Prop::X, food.x() + food.width() * 0.5}}, flight);
    }
}

// Released short of the mouth: the food goes home without being counted, and the wanted number
// stays.
void FoodBarPanel::onDrop() {
    inHand_ = false;
    work_.unlisten(*toolFoodMc, rt::events::POINTER_MOVE);
    if (dragStage_ != nullptr && dragStage_->dragged() == toolFoodMc.get()) dragStage_->stopDrag();
    // Must come before the tween, since toolPoint only has meaning inside the row.
    putBackIntoRow();
    rt::TweenOptions back;
    back.onComplete = [this] {
        inFlight_ = false;
        setRowAnswers(true);
    };
    work_.tween(*toolFoodMc, RETURN_SECONDS, {{rt::Prop::X, toolPoint.x}, {rt::Prop::Y, toolPoint.y}}, back);
}

// Second leg for eaten and refused foods alike; backInRow() tells them apart by wantedHit_.
void FoodBarPanel::flyBack() {
    putBackIntoRow();
    rt::TweenOptions back;
    back.onComplete = [this] { backInRow(); };
    work_.tween(*toolFoodMc, RETURN_SECONDS, {{rt::Prop::X, toolPoint.x}, {rt::Prop::Y, toolPoint.y}}, back);
}

// Changes the parent without a visible jump. The stage position is read first, because after
// addChild() the same x and y would be taken as row coordinates. A food with no parent is taken to
// hold stage coordinates already.
void FoodBarPanel::putBackIntoRow() {
    rt::DisplayObject& food = *toolFoodMc;
    const rt::Point onStage = food.parent() != nullptr ? food.parent()->localToStage({food.x(), food.y()})
                                                       : rt::Point{food.x(), food.y()};
    const rt::Point inRow = foodTool->stageToLocal(onStage);
    foodTool->addChild(toolFoodMc);
    food.setPosition(inRow.x, inRow.y);
}

// Closes the round. A refused food only reopens the row; the first and second eaten also draw a
// new number. After the third the row stays closed and ending_ turns down further presses.
void FoodBarPanel::backInRow() {
    inFlight_ = false;
    if (wantedHit_) {
        ++eatfoodInt;
        // The eating flight faded the food to 0.
        toolFoodMc->setAlpha(1);
        if (eatfoodInt == WANTED_TO_EAT) {
            endBar();
            return;
        }
        drawWantedFood();
    }
    setRowAnswers(true);
}

void FoodBarPanel::setRowAnswers(bool answers) {
    setAnswersPointer(*foodTool, answers);
}

void FoodBarPanel::endBar() {
    ending_ = true;
    Musics& musics = Musics::of(work_.space());
    musics.play(musics.FX_OVER);
    setRowAnswers(false);
    rt::TweenOptions leave;
    // Sent only when the bar has slid out, so a listener may take its time from this event.
    leave.onComplete = [this] { dispatch(FOOD_BAR_OVER); };
    work_.tween(*foodBarMc, LEAVE_SECONDS, {{rt::Prop::Y, units::H() + foodBarMc->height()}}, leave);
}

// Reads the last character as the number: "tool6" gives 6. One digit is enough for nine foods. An
// empty name or one without a final digit gives 0, which is never wanted.
int FoodBarPanel::foodNumber(const rt::DisplayObject& food) {
    const std::string& name = food.name();
    // The cast matters: std::isdigit is undefined for negative values, which a plain char can
    // hold.
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.back()))) return 0;
    return name.back() - '0';
}

}  // namespace pramvale
