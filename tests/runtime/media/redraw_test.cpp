// Redrawing only what changed: a small stage with every kind of drawing goes through a drag, a
// pop-up that scales open and fades away, a spinning picture, a tween, a text change, a masked
// strip scrolling, a reordering and removals; after every frame the kept frame must equal the
// whole stage drawn afresh. A stage where nothing moves draws nothing.
#include <gtest/gtest.h>

#include "../../support/RedrawCheck.h"
#include "media_test_support.h"
#include "rt/frame_composer.h"
#include "rt/headless.h"
#include "rt/tween.h"
#include "rt/vector_graphic.h"

using namespace mediatest;
using rt::Point;
using rt::Rect;

namespace {

const std::string kBlade =
    "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='30'>"
    "<rect x='2' y='2' width='76' height='26' rx='8' fill='#3c8' stroke='#135' stroke-width='3'/></svg>";

struct Scene {
    std::shared_ptr<rt::Sprite> tool, popup, strip, window;
    std::shared_ptr<rt::VectorGraphic> blade;
    std::shared_ptr<rt::TextField> label;
    std::shared_ptr<rt::Shape> crumb, backdrop;
    std::shared_ptr<rt::Bitmap> picture;
};

Scene build(rt::Stage& stage) {
    Scene s;
    s.backdrop = rect({0, 0, 375, 512}, 0xEEDDCC);
    stage.addChild(s.backdrop);
    s.picture = rt::make<rt::Bitmap>(std::make_shared<rt::Image>(40, 40, 0xFF2266AAu));
    s.picture->setPosition(250.3, 300.7);
    s.picture->setScale(1.7);
    stage.addChild(s.picture);

    s.tool = rt::make<rt::Sprite>();
    s.tool->addChild(rect({-20, -20, 40, 40}, 0xAA3355));
    s.tool->addChild(rect({-10, -30, 20, 20}, 0x3355AA, 0.6));
    s.tool->setPosition(60, 80);
    stage.addChild(s.tool);

    s.blade = rt::make<rt::VectorGraphic>(kBlade, Point{40, 15});
    s.blade->setPosition(200, 150);
    stage.addChild(s.blade);

    s.label = rt::make<rt::TextField>();
    s.label->setText("计时 10");
    s.label->fontSize = 20;
    s.label->box = {0, 0, 120, 30};
    s.label->setPosition(20, 440);
    stage.addChild(s.label);

    // A strip of boxes seen through a rounded window.
    s.window = rt::make<rt::Sprite>();
    s.strip = rt::make<rt::Sprite>();
    for (int i = 0; i < 6; ++i) s.strip->addChild(rect({i * 50.0, 0, 45, 45}, 0x228800u + 0x1F * i));
    auto frame = rt::make<rt::Shape>();
    frame->fillRoundRect({0, 0, 140, 45}, 20, 20, 0);
    s.window->addChild(s.strip);
    s.window->addChild(frame);
    s.window->setMask(frame.get());
    s.window->setPosition(180, 380);
    stage.addChild(s.window);

    s.crumb = rt::make<rt::Shape>();
    s.crumb->fillEllipse({0, 0, 14, 10}, 0x664422);
    s.crumb->setPosition(30, 330);
    stage.addChild(s.crumb);
    return s;
}

std::shared_ptr<rt::Sprite> makePopup() {
    auto popup = rt::make<rt::Sprite>();
    popup->addChild(rect({-100, -70, 200, 140}, 0xFFFFFF));
    popup->addChild(rect({-90, -60, 180, 30}, 0x4477CC));
    auto title = rt::make<rt::TextField>();
    title->setText("Well done");
    title->box = {-80, -58, 160, 26};
    title->color = 0xFFFFFF;
    popup->addChild(title);
    popup->setPosition(187.5, 256);
    popup->setScale(0.2);
    popup->setAlpha(0);
    return popup;
}

}  // namespace

TEST(RedrawRegions, EveryFrameEqualsTheWholeStageDrawnAfresh) {
    rt::Headless game{{.designWidth = 375, .designHeight = 512}};
    redraw_check::EveryFrame check(game);
    Scene s = build(game.stage());
    auto& tweens = game.loop().tweens();
    game.step(2);

    // A drag across the stage, a frame after each move.
    for (int i = 1; i <= 12; ++i) {
        s.tool->setPosition(60 + i * 13.37, 80 + i * 9.1);
        game.step();
    }
    // The blade spins a step per frame while the pop-up scales open, fading in.
    s.popup = makePopup();
    game.stage().addChild(s.popup);
    tweens.to(*s.popup, 0.5, {{rt::Prop::ScaleX, 1}, {rt::Prop::ScaleY, 1}, {rt::Prop::Alpha, 1}});
    for (int i = 0; i < 20; ++i) {
        s.blade->setRotation(s.blade->rotation() + 24);
        if (i % 5 == 0) s.label->setText("计时 " + std::to_string(9 - i / 5));
        s.strip->setX(s.strip->x() - 7.5);
        game.step();
    }
    // The tool goes under the pop-up and back over it; the window's mask moves.
    game.stage().setChildIndex(s.tool.get(), 1);
    game.step();
    game.stage().bringToFront(s.tool.get());
    s.window->childAt(1)->setX(12.5);
    game.step();
    // The pop-up fades away and goes; the crumb is eaten; the picture is hidden, then shown.
    tweens.to(*s.popup, 0.3, {{rt::Prop::Alpha, 0}}, {.onComplete = [&] { s.popup->removeFromParent(); }});
    tweens.to(*s.crumb, 0.2, {{rt::Prop::Alpha, 0.3}});
    game.advance(400);
    s.crumb->removeFromParent();
    s.picture->setVisible(false);
    game.step();
    s.picture->setVisible(true);
    s.picture->setImage(std::make_shared<rt::Image>(40, 40, 0xFFAA6622u));
    game.step(3);

    EXPECT_GT(check.frames(), 50);
    EXPECT_GT(check.framesDrawn(), 40);
}

TEST(RedrawRegions, OnlyWhatChangedIsDrawnAgain) {
    rt::Headless game{{.designWidth = 375, .designHeight = 512}};
    Scene s = build(game.stage());
    rt::FrameComposer& frame = game.composeFrame();
    ASSERT_EQ(frame.redrawnLast(), (std::vector<rt::RedrawRect>{{0, 0, 750, 1024}}));
    // The scaled picture was drawn with a stand-in until its scaled copy is cached.
    game.composeFrame();
    ASSERT_EQ(game.composeFrame().redrawnLast().size(), 0u);

    // The crumb (at 30, 330, 14 × 10 in stage units: twice that in pixels) moves by 5 units.
    s.crumb->setX(35);
    game.composeFrame();
    ASSERT_EQ(frame.redrawnLast().size(), 1u);
    const rt::RedrawRect r = frame.redrawnLast()[0];
    EXPECT_LE(r.x, 60);
    EXPECT_GE(r.x, 56);
    EXPECT_GE(r.x + r.w, 98);
    EXPECT_LE(r.x + r.w, 102);
    EXPECT_LE(r.w * r.h, 48 * 26);

    // Changes far apart are drawn apart.
    s.crumb->setX(30);
    s.label->setText("计时 3");
    game.composeFrame();
    EXPECT_EQ(frame.redrawnLast().size(), 2u);
}

TEST(RedrawRegions, NothingIsDrawnWhileNothingChanges) {
    rt::Headless game{{.designWidth = 375, .designHeight = 512}};
    Scene s = build(game.stage());
    game.composeFrame();
    game.composeFrame();  // stand-in rasters of the first frame are replaced
    game.composeFrame();
    const std::int64_t drawn = game.composeFrame().framesDrawn();
    for (int i = 0; i < 30; ++i) {
        // Writing the same values changes nothing.
        s.tool->setPosition(s.tool->x(), s.tool->y());
        s.label->setText(s.label->text());
        game.step();
        game.composeFrame();
    }
    EXPECT_EQ(game.composeFrame().framesDrawn(), drawn);
    // A hidden object that moves draws nothing either.
    s.picture->setVisible(false);
    game.composeFrame();
    const std::int64_t hidden = game.composeFrame().framesDrawn();
    s.picture->setX(10);
    game.composeFrame();
    EXPECT_EQ(game.composeFrame().framesDrawn(), hidden);
}

// A picture that spins is drawn faster while it turns; once it rests, the next frames bring
// back exactly what a picture resting at that turn looks like.
TEST(RedrawRegions, ASpinThatStopsEndsInTheRestingPicture) {
    auto place = [](rt::Stage& stage) {
        auto blade = rt::make<rt::VectorGraphic>(kBlade, Point{40, 15});
        blade->setPosition(150, 200);
        blade->setScale(1.5);
        stage.addChild(blade);
        return blade;
    };
    rt::Image resting;
    {
        rt::Headless still{{.designWidth = 375, .designHeight = 512}};
        place(still.stage())->setRotation(95);
        for (int i = 0; i < 4; ++i) {
            still.step();
            still.composeFrame();
        }
        resting = still.composeFrame().image();
    }
    rt::Headless game{{.designWidth = 375, .designHeight = 512}};
    auto blade = place(game.stage());
    for (int i = 0; i < 10; ++i) {
        blade->setRotation(i * 10 + 5);
        game.step();
        game.composeFrame();
    }
    for (int i = 0; i < 3; ++i) {
        game.step();
        game.composeFrame();
    }
    const redraw_check::Difference d = redraw_check::compare(game.composeFrame().image(), resting);
    EXPECT_EQ(d.pixels + d.oneShade, 0) << "first at (" << d.firstX << ", " << d.firstY << ")";
}
