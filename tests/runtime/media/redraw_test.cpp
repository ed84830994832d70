// Redrawing only what changed: a small stage with every kind of drawing goes through a drag, a
// pop-up that scales open and fades away, a spinning picture, a tween, a text change, a masked
// strip scrolling, a reordering and removals; after every frame the kept frame must equal the
// whole stage drawn afresh. A stage where nothing moves draws nothing.
#include <gtest/gtest.h>

#include <functional>

#include "../../support/RedrawCheck.h"
#include "../../support/ReferencePicture.h"
#include "media_test_support.h"
#include "rt/frame_composer.h"
#include "rt/headless.h"
#include "rt/tween.h"
#include "rt/vector_graphic.h"
// The renderer's kept groups, to see that a fade used one.
#include "../../../runtime/media/render_internal.h"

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

namespace {

// A small blade on a large canvas, far from the canvas's corner, the way art is often drawn to
// turn in place.
std::string bladeOnCanvas(int canvas, int at) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(canvas) + "' height='" +
           std::to_string(canvas) + "'><rect x='" + std::to_string(at + 2) + "' y='" +
           std::to_string(at + 2) +
           "' width='36' height='12' rx='4' fill='#3c8' stroke='#135' stroke-width='3'/></svg>";
}
const std::string kBladeOnLargeCanvas = bladeOnCanvas(300, 225);
const Point kLargeCanvasOrigin{245, 233};

std::int64_t areaOf(const std::vector<rt::RedrawRect>& rects) {
    std::int64_t a = 0;
    for (const auto& r : rects) a += std::int64_t(r.w) * r.h;
    return a;
}

}  // namespace

// What is drawn again is what could have changed on the screen, not the boxes things are laid
// out in: a blade on a large canvas costs its own pixels, and two thin changes that cross at a
// corner are not drawn as the box round both.
TEST(RedrawRegions, TheRedrawnRectanglesHugWhatChanged) {
    struct Case {
        const char* name;
        std::function<std::function<void()>(rt::Stage&)> build;  // places, returns the change
        std::int64_t maxArea;                                    // device pixels drawn again
    };
    auto blade = [](rt::Stage& stage) {
        auto b = rt::make<rt::VectorGraphic>(kBladeOnLargeCanvas, kLargeCanvasOrigin);
        b->setPosition(150, 200);
        stage.addChild(b);
        return b;
    };
    const std::vector<Case> cases = {
        // The blade is 40 × 16 units (80 × 32 pixels), moved by 10 pixels; its canvas alone is
        // 600 × 600 pixels.
        {"a blade on a large canvas moves",
         [&](rt::Stage& stage) {
             auto b = blade(stage);
             return std::function<void()>([b] { b->setX(155); });
         },
         100 * 50},
        {"a blade on a large canvas turns",
         [&](rt::Stage& stage) {
             auto b = blade(stage);
             return std::function<void()>([b] { b->setRotation(30); });
         },
         110 * 110},
        // Each bar is 600 × 20 pixels; the box round both would be 600 × 620.
        {"two thin bars that cross at a corner change",
         [](rt::Stage& stage) {
             auto across = rect({0, 0, 300, 10}, 0x3355AA);
             auto down = rect({0, 0, 10, 300}, 0xAA3355);
             across->setPosition(20, 20);
             down->setPosition(300, 20);
             stage.addChild(across);
             stage.addChild(down);
             return std::function<void()>([across, down] {
                 across->setAlpha(0.5);
                 down->setAlpha(0.5);
             });
         },
         2 * 610 * 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Headless game{{.designWidth = 375, .designHeight = 512}};
        redraw_check::EveryFrame check(game);
        const std::function<void()> change = c.build(game.stage());
        game.step(3);
        rt::FrameComposer& frame = game.composeFrame();
        change();
        game.step();
        EXPECT_FALSE(frame.redrawnLast().empty());
        EXPECT_LE(areaOf(frame.redrawnLast()), c.maxArea);
        game.step(3);
    }
}

// Turned art is composited only where its source has pixels, in each of the ways a turn is
// drawn: a turn new this frame (filtered), a spin (sampled nearest) and a turn at rest (its
// cached turned copy, kept only round the ink). The blade looks as it does when a speck in the
// canvas's corner makes all of it count as ink: within two shades, as sampling starts from where
// the composited area starts.
TEST(RedrawRegions, ATurnedBladeOnALargeCanvasLooksTheSameWhereverItsInkEnds) {
    const std::string speck = "<rect width='1' height='1' fill='#000' fill-opacity='0.02'/></svg>";
    const std::string specked = kBladeOnLargeCanvas.substr(0, kBladeOnLargeCanvas.size() - 6) + speck;
    struct Stages {
        rt::Image firstDrawn, spinning, resting;
    };
    // Around the blade, far from the speck.
    auto nearBlade = [](const rt::Image& frame) {
        rt::Image crop(200, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) crop.pixels[std::size_t(y) * 200 + x] = frame.at(200 + x, 300 + y);
        return crop;
    };
    auto play = [&](const std::string& svg) {
        rt::Headless game{{.designWidth = 375, .designHeight = 512}};
        auto blade = rt::make<rt::VectorGraphic>(svg, kLargeCanvasOrigin);
        blade->setPosition(150.3, 200.6);
        blade->setScale(1.3);
        blade->setRotation(33);
        game.stage().addChild(blade);
        Stages s;
        game.step();
        s.firstDrawn = nearBlade(game.composeFrame().image());
        for (int i = 1; i <= 3; ++i) {
            blade->setRotation(33 + 17 * i);
            game.step();
        }
        s.spinning = nearBlade(game.composeFrame().image());
        game.step(4);
        s.resting = nearBlade(game.composeFrame().image());
        return s;
    };
    const Stages trimmed = play(kBladeOnLargeCanvas);
    const Stages whole = play(specked);
    const std::vector<std::pair<const char*, std::pair<const rt::Image*, const rt::Image*>>> stages = {
        {"first drawn", {&trimmed.firstDrawn, &whole.firstDrawn}},
        {"spinning", {&trimmed.spinning, &whole.spinning}},
        {"resting", {&trimmed.resting, &whole.resting}},
    };
    for (const auto& [name, pictures] : stages) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reference_picture::differingPixels(*pictures.first, *pictures.second, 2), 0);
    }
    // Each stage drew the blade, and differently.
    EXPECT_GT(std::count_if(trimmed.resting.pixels.begin(), trimmed.resting.pixels.end(),
                            [](std::uint32_t p) { return p != 0xFFFFFFFFu; }),
              200);
    EXPECT_NE(trimmed.firstDrawn.pixels, trimmed.spinning.pixels);
    EXPECT_NE(trimmed.spinning.pixels, trimmed.resting.pixels);
}

// A graphic's ink is taken from its first raster. A hairline too faint to leave a shade at that
// scale shows when the graphic is drawn far larger; it is cut at the ink first found, so that the
// frame redrawn where things changed still equals the whole stage drawn afresh.
TEST(RedrawRegions, InkThatShowsOnlyWhenDrawnLargerStaysWithinTheInkFirstFound) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
        "<rect x='5' y='5' width='10' height='10' fill='#258'/>"
        "<rect x='30.3' y='5' width='0.001' height='20' fill='#000'/></svg>";
    rt::Headless game{{.designWidth = 375, .designHeight = 512}};
    redraw_check::EveryFrame check(game);
    auto g = rt::make<rt::VectorGraphic>(svg, Point{0, 0});
    g->setPosition(10, 10);
    g->setScale(0.5);
    game.stage().addChild(g);
    game.step(3);
    g->setScale(8);
    game.step(3);
    for (int i = 1; i <= 3; ++i) {
        g->setX(10 + i * 3.3);
        game.step();
    }
    EXPECT_GT(check.framesDrawn(), 4);
}

// A screen fading in is composed once and then only faded, while it draws the same: a change
// inside it during the fade (a colour, a move, a text, what its mask shows) must show at once.
TEST(RedrawRegions, AFadingScreenIsKeptOnlyWhileItDrawsTheSame) {
    for (bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "through a mask" : "a plain group");
        rt::clearRenderCaches();
        rt::Headless game{{.designWidth = 375, .designHeight = 512}};
        redraw_check::EveryFrame check(game);
        game.stage().addChild(rect({0, 0, 375, 512}, 0x334455));
        auto screen = rt::make<rt::Sprite>();
        screen->addChild(rect({0, 0, 375, 512}, 0xEEDDCC));
        auto card = screen->add(rect({40, 60, 200, 160}, 0xAA3355));
        auto label = rt::make<rt::TextField>();
        label->setText("one");
        label->box = {50, 300, 200, 40};
        screen->addChild(label);
        if (masked) {
            auto window = rt::make<rt::Shape>();
            window->fillRoundRect({10, 10, 355, 490}, 60, 60, 0);
            screen->addChild(window);
            screen->setMask(window.get());
        }
        screen->setAlpha(0.05);
        game.stage().addChild(screen);
        game.loop().tweens().to(*screen, 1.0, {{rt::Prop::Alpha, 1}});
        std::size_t keptMost = 0;
        for (int frame = 0; frame < 30; ++frame) {
            if (frame == 6) {
                card->clear();
                card->fillRect({40, 60, 200, 160}, 0x2266AA);
            }
            if (frame == 10) card->setPosition(30, 25);
            if (frame == 14) label->setText("two");
            if (frame == 18 && masked) screen->childAt(3)->setX(-40);
            game.step();
            keptMost = std::max(keptMost, rt::render_detail::keptGroupBytes());
            // In pages of its own, given back once the fade is over.
            EXPECT_GE(rt::mappedPictureBytes(), rt::render_detail::keptGroupBytes());
        }
        EXPECT_GT(keptMost, 0u);  // the fade was drawn from a kept group
        game.step(3);
        EXPECT_EQ(rt::render_detail::keptGroupBytes(), 0u);  // and it went with the fade
        EXPECT_GT(check.framesDrawn(), 25);
    }
}

// A fading screen whose box reaches far past what a pixel count holds (a part of it slid a long
// way off) is still drawn as the whole stage is, kept or not.
TEST(RedrawRegions, AFadingScreenReachingFarOffTheScreenIsDrawnAsAWholeRedraw) {
    rt::clearRenderCaches();
    rt::Headless game{{.designWidth = 375, .designHeight = 512}};
    redraw_check::EveryFrame check(game);
    auto screen = rt::make<rt::Sprite>();
    screen->addChild(rect({0, 0, 375, 512}, 0xEEDDCC));
    auto far = screen->add(rect({0, 0, 20, 20}, 0xAA3355));
    far->setPosition(-1e10, -1e10);
    screen->add(rect({40, 60, 200, 160}, 0x2266AA));
    screen->setAlpha(0.3);
    game.stage().addChild(screen);
    game.loop().tweens().to(*screen, 0.5, {{rt::Prop::Alpha, 1}});
    game.step(12);
    EXPECT_GT(check.framesDrawn(), 10);
}
