#include "rt/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "rt/frame_composer.h"
#include "rt/render.h"
#include "rt/system.h"

namespace rt {

namespace {

// Room left for the window's title bar when fitting it to the desktop.
constexpr int kDecorationAllowance = 48;

bool isWindowlessDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                                 std::strcmp(driver, "evdev") == 0);
}

[[noreturn]] void sdlFailure(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// The density SDL reports for the display the window is on; 0 where it reports none.
double displayDpi(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    float diagonal = 0;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0;
    return std::isfinite(diagonal) && diagonal > 0 ? diagonal : 0;
}

}  // namespace

void fitToDesktop(int& w, int& h, int usableW, int usableH) {
    if (usableW <= 0 || usableH <= 0 || (w <= usableW && h <= usableH)) return;
    const double scale = std::min(double(usableW) / w, double(usableH) / h);
    w = std::max(1, int(std::floor(w * scale)));
    h = std::max(1, int(std::floor(h * scale)));
}

PictureRect fitPicture(int screenW, int screenH, int outW, int outH) {
    if (screenW <= 0 || screenH <= 0) return {};
    const double scale = std::min(double(outW) / screenW, double(outH) / screenH);
    PictureRect r;
    r.w = std::max(1, int(std::lround(screenW * scale)));
    r.h = std::max(1, int(std::lround(screenH * scale)));
    r.x = (outW - r.w) / 2;
    r.y = (outH - r.h) / 2;
    return r;
}

struct SdlWindow::Impl {
    Stage& stage;
    WindowOptions options;
    SDL_Window* window = nullptr;
    // The picture and the strip are composed in memory, each redrawn only where it changed, and
    // only the changed rectangles are pushed to the window's own surface: no GPU stack is needed
    // (a software one cost 54 MiB and 15 threads).
    std::unique_ptr<FrameComposer> picture, stripFrame;
    SDL_Surface* picturePixels = nullptr;  // their pixels as SDL sees them
    SDL_Surface* stripPixels = nullptr;
    bool pushWhole = true;             // the window lost its contents (opened, exposed, resized)
    std::vector<RedrawRect> outlined;  // --show-redraw outlines on the window, in frame pixels
    std::int64_t presented = 0;
    int screenW = 0, screenH = 0;
    int stripH = 0;  // the host's strip below the picture, in frame pixels
    bool open = true;
    bool mouseDown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;

    Impl(Stage& s, WindowOptions o) : stage(s), options(std::move(o)) {}

    ~Impl() {
        if (picturePixels != nullptr) SDL_FreeSurface(picturePixels);
        if (stripPixels != nullptr) SDL_FreeSurface(stripPixels);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int frameH() const { return screenH + stripH; }

    void outputSize(int& ow, int& oh) const {
        ow = screenW;
        oh = frameH();
        SDL_GetWindowSizeInPixels(window, &ow, &oh);
    }

    // Where the frame (the picture and the strip below it) sits in the window's output.
    SDL_Rect pictureRect() const {
        int ow = 0, oh = 0;
        outputSize(ow, oh);
        const PictureRect p = fitPicture(screenW, frameH(), ow, oh);
        return SDL_Rect{p.x, p.y, p.w, p.h};
    }

    // Copies the frame's rectangle r into out where place shows the whole frame, nearest
    // sampled; the window rectangle written.
    SDL_Rect scaleInto(SDL_Surface* out, const SDL_Rect& place, const RedrawRect& r) const {
        const int fw = screenW, fh = frameH();
        const auto first = [](int frameCoord, int shown, int frame) {
            return int((std::int64_t(frameCoord) * shown + frame - 1) / frame);
        };
        const int x0 = std::max(place.x + first(r.x, place.w, fw), 0);
        const int x1 = std::min(place.x + first(r.x + r.w, place.w, fw), out->w);
        const int y0 = std::max(place.y + first(r.y, place.h, fh), 0);
        const int y1 = std::min(place.y + first(r.y + r.h, place.h, fh), out->h);
        if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
        const unsigned char* pictureRows = picture->pixels();
        const unsigned char* stripRows = stripFrame ? stripFrame->pixels() : nullptr;
        std::vector<int> fromX(std::size_t(x1 - x0));
        for (int x = x0; x < x1; ++x)
            fromX[std::size_t(x - x0)] = std::min(fw - 1, int(std::int64_t(x - place.x) * fw / place.w));
        for (int y = y0; y < y1; ++y) {
            const int fy = std::min(fh - 1, int(std::int64_t(y - place.y) * fh / place.h));
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                fy < screenH ? pictureRows + std::size_t(fy) * picture->stride()
                             : stripRows + std::size_t(fy - screenH) * stripFrame->stride());
            auto* to = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(out->pixels) +
                                                        std::size_t(y) * out->pitch);
            for (int x = x0; x < x1; ++x) to[x] = row[fromX[std::size_t(x - x0)]];
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    Point toStage(Point windowPoint) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        outputSize(ow, oh);
        const double px = windowPoint.x * ow / std::max(1, ww), py = windowPoint.y * oh / std::max(1, wh);
        const SDL_Rect r = pictureRect();
        const double pictureH = double(r.h) * screenH / frameH();
        return {(px - r.x) * stage.designWidth() / r.w, (py - r.y) * stage.designHeight() / pictureH};
    }

    // The strip is the host's, not the game's: a press that starts there is not the stage's.
    bool inStrip(Point stagePoint) const { return stripH > 0 && stagePoint.y >= stage.designHeight(); }

    void tell(const char* action, Point p) {
        if (options.onPointer) options.onPointer(action, p);
    }
    void down(Point p) {
        stage.pointerDown(p);
        tell("down", p);
    }
    void move(Point p) {
        stage.pointerMove(p);
        tell("move", p);
    }
    void up(Point p) {
        stage.pointerUp(p);
        tell("up", p);
    }
    void cancel() {
        if (!mouseDown && !fingerDown) return;
        mouseDown = fingerDown = false;
        stage.pointerCancel();
        tell("cancel", stage.pointer());
    }

    Point fingerPoint(const SDL_TouchFingerEvent& e) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return toStage({double(e.x) * ww, double(e.y) * wh});
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    pushWhole = true;
                // The press cannot be finished where we would hear it.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_LEAVE)
                    cancel();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches come as finger events; SDL's mouse copies of them are ignored.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown)
                    break;
                if (const Point p = toStage({double(e.button.x), double(e.button.y)}); !inStrip(p)) {
                    mouseDown = true;
                    down(p);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown) break;
                move(toStage({double(e.motion.x), double(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                    break;
                mouseDown = false;
                up(toStage({double(e.button.x), double(e.button.y)}));
                break;
            case SDL_FINGERDOWN:
                // One pointer: the first finger down drives it until it lifts.
                if (fingerDown || mouseDown) break;
                if (const Point p = fingerPoint(e.tfinger); !inStrip(p)) {
                    fingerDown = true;
                    finger = e.tfinger.fingerId;
                    down(p);
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown && e.tfinger.fingerId == finger) move(fingerPoint(e.tfinger));
                break;
            case SDL_FINGERUP:
                if (!fingerDown || e.tfinger.fingerId != finger) break;
                fingerDown = false;
                up(fingerPoint(e.tfinger));
                break;
            default:
                break;
        }
    }
};

SdlWindow::SdlWindow(Stage& stage, WindowOptions options)
    : impl_(std::make_unique<Impl>(stage, std::move(options))) {
    Impl& w = *impl_;
    // Leaving the window with the button down cancels the press, so the mouse is not captured.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A screen has no focus click: the press that brings the window forward is a tap like any
    // other (SDL drops a press that comes within a few milliseconds of the window's focus).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window's surface is pushed as it is: no GL context behind it (the variable of the
    // same name still chooses).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        impl_.reset();
        sdlFailure("the video system did not start");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (isWindowlessDriver(driver) && (asked == nullptr || std::strstr(asked, driver) == nullptr)) {
        std::string name = driver;
        impl_.reset();
        throw std::runtime_error("no display found (SDL fell back to its \"" + name +
                                 "\" driver); set DISPLAY, or SDL_VIDEODRIVER=" + name + " on purpose");
    }

    // The strip is as many stage units tall as asked, at the picture's horizontal scale.
    const auto stripFor = [&](int screenW) {
        return w.options.strip && w.options.stripHeight > 0
                   ? std::max(1, int(std::lround(w.options.stripHeight * screenW / stage.designWidth())))
                   : 0;
    };
    SDL_Rect usable{};
    const bool desktopKnown = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    usable.h -= kDecorationAllowance;
    w.screenW = w.options.width > 0 ? w.options.width : DEFAULT_WIDTH;
    w.screenH = w.options.height > 0 ? w.options.height : DEFAULT_HEIGHT;
    if ((w.options.width <= 0 || w.options.height <= 0) && desktopKnown) {
        int fw = w.screenW, fh = w.screenH + stripFor(w.screenW);
        fitToDesktop(fw, fh, usable.w, usable.h);
        w.screenW = fw;
        w.screenH = std::max(1, fh - stripFor(fw));
    }
    w.stripH = stripFor(w.screenW);
    // A device screen larger than the desktop keeps its size; the window shows it smaller.
    int windowW = w.screenW, windowH = w.frameH();
    if (desktopKnown) fitToDesktop(windowW, windowH, usable.w, usable.h);
    fitRenderCacheToScreen(w.screenW, w.screenH);
    Uint32 flags = SDL_WINDOW_SHOWN | (w.options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    w.window = SDL_CreateWindow(w.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                windowW, windowH, flags);
    if (w.window == nullptr) {
        impl_.reset();
        sdlFailure("the window did not open");
    }
    if (SDL_GetWindowSurface(w.window) == nullptr) {
        impl_.reset();
        sdlFailure("no surface for the window");
    }
    // Cairo's ARGB32 and SDL's ARGB8888 are the same native-endian words.
    const auto pixelsOf = [](const FrameComposer& f) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(f.pixels()), f.width(), f.height(),
                                               32, f.stride(), SDL_PIXELFORMAT_ARGB8888);
        if (s != nullptr) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        return s;
    };
    try {
        w.picture = std::make_unique<FrameComposer>(w.screenW, w.screenH);
        if (w.stripH > 0) w.stripFrame = std::make_unique<FrameComposer>(w.screenW, w.stripH);
    } catch (const std::runtime_error&) {
        impl_.reset();
        throw;
    }
    w.picturePixels = pixelsOf(*w.picture);
    if (w.stripFrame) w.stripPixels = pixelsOf(*w.stripFrame);
    if (w.picturePixels == nullptr || (w.stripFrame && w.stripPixels == nullptr)) {
        impl_.reset();
        sdlFailure("no memory for the frame");
    }

    SystemFacts facts = systemFacts();
    facts.fullScreenWidth = w.screenW;
    facts.fullScreenHeight = w.screenH;
    facts.dpi = w.options.dpi > 0 ? w.options.dpi : displayDpi(w.window);
    setSystemFacts(facts);
    warmTextRendering();
}

SdlWindow::~SdlWindow() = default;

int SdlWindow::screenWidth() const {
    return impl_->screenW;
}

int SdlWindow::screenHeight() const {
    return impl_->screenH;
}

bool SdlWindow::running() const {
    return impl_->open;
}

void SdlWindow::quit() {
    impl_->open = false;
}

bool SdlWindow::pumpEvents() {
    SDL_Event e;
    while (impl_->open && SDL_PollEvent(&e)) impl_->handle(e);
    return impl_->open;
}

void SdlWindow::present() {
    Impl& w = *impl_;
    const double sx = w.screenW / w.stage.designWidth();
    std::vector<RedrawRect> redrawn =
        w.picture->compose(w.stage, Matrix::scaling(sx, w.screenH / w.stage.designHeight()));
    if (w.stripFrame)
        for (RedrawRect r : w.stripFrame->compose(*w.options.strip, Matrix::scaling(sx, sx))) {
            r.y += w.screenH;
            redrawn.push_back(r);
        }
    if (redrawn.empty() && !w.pushWhole && w.outlined.empty()) return;  // nothing to show anew
    SDL_Surface* out = SDL_GetWindowSurface(w.window);
    if (out == nullptr) return;
    w.picture->pixels();  // Cairo's drawing reaches the pixels
    if (w.stripFrame) w.stripFrame->pixels();
    const SDL_Rect place = w.pictureRect();
    const bool asOpened = place.x == 0 && place.y == 0 && place.w == w.screenW && place.h == w.frameH() &&
                          out->w == w.screenW && out->h == w.frameH();
    std::vector<SDL_Rect> pushed;
    // What to copy from the frame: the changed rectangles and where outlines were, or all of it.
    std::vector<RedrawRect> copy =
        w.pushWhole ? std::vector<RedrawRect>{{0, 0, w.screenW, w.frameH()}} : redrawn;
    copy.insert(copy.end(), w.outlined.begin(), w.outlined.end());
    if (asOpened) {
        // The changed rectangles are copied as they are.
        for (const RedrawRect& r : copy) {
            // Each rectangle is split where the picture ends and the strip begins.
            const int top = std::max(r.y, 0), split = std::min(r.y + r.h, w.screenH);
            if (split > top) {
                SDL_Rect from{r.x, top, r.w, split - top}, to = from;
                SDL_BlitSurface(w.picturePixels, &from, out, &to);
            }
            const int stripTop = std::max(r.y, w.screenH), bottom = std::min(r.y + r.h, w.frameH());
            if (w.stripPixels != nullptr && bottom > stripTop) {
                SDL_Rect from{r.x, stripTop - w.screenH, r.w, bottom - stripTop};
                SDL_Rect to{r.x, stripTop, r.w, bottom - stripTop};
                SDL_BlitSurface(w.stripPixels, &from, out, &to);
            }
            pushed.push_back({r.x, r.y, r.w, r.h});
        }
    } else if (out->format->BytesPerPixel == 4 && out->format->Rmask == 0x00FF0000u &&
               out->format->Gmask == 0x0000FF00u && out->format->Bmask == 0x000000FFu) {
        // Shown larger or smaller than opened: each window pixel takes the frame pixel nearest
        // to it, by one mapping whatever part is copied, so pushing only the changed parts
        // leaves no seams.
        if (w.pushWhole) {
            SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
            pushed.push_back({0, 0, out->w, out->h});
        }
        if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
        for (const RedrawRect& r : copy) {
            const SDL_Rect to = w.scaleInto(out, place, r);
            if (!w.pushWhole && to.w > 0 && to.h > 0) pushed.push_back(to);
        }
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    } else {
        // Another pixel format: the whole frame scaled into the window by SDL, with bars.
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        const int pictureH = int(std::lround(double(place.h) * w.screenH / w.frameH()));
        SDL_Rect to{place.x, place.y, place.w, pictureH};
        SDL_BlitScaled(w.picturePixels, nullptr, out, &to);
        if (w.stripPixels != nullptr) {
            SDL_Rect below{place.x, place.y + pictureH, place.w, place.h - pictureH};
            SDL_BlitScaled(w.stripPixels, nullptr, out, &below);
        }
        pushed.push_back({0, 0, out->w, out->h});
    }
    w.outlined.clear();
    w.pushWhole = false;
    if (w.options.showRedraw) {
        // Outlines of what was drawn again, on the window only (the frame stays clean); the next
        // present puts the frame back under them.
        const double fx = double(place.w) / w.screenW, fy = double(place.h) / w.frameH();
        const Uint32 colour = SDL_MapRGB(out->format, 0xFF, 0x00, 0xCC);
        for (const RedrawRect& r : redrawn) {
            const int x = place.x + int(r.x * fx), y = place.y + int(r.y * fy);
            const int rw = std::max(2, int(r.w * fx)), rh = std::max(2, int(r.h * fy));
            const SDL_Rect edges[4] = {
                {x, y, rw, 2}, {x, y + rh - 2, rw, 2}, {x, y, 2, rh}, {x + rw - 2, y, 2, rh}};
            SDL_FillRects(out, edges, 4, colour);
            pushed.push_back({x, y, rw, rh});
            w.outlined.push_back(r);
        }
        // Scaled, the outlines come off by a whole new picture.
        if (!asOpened && !w.outlined.empty()) w.pushWhole = true;
    }
    // Clipped to the window, as SDL wants them.
    for (SDL_Rect& r : pushed) {
        const int l = std::max(0, r.x), t = std::max(0, r.y);
        const int rr = std::min(out->w, r.x + r.w), b = std::min(out->h, r.y + r.h);
        r = {l, t, std::max(0, rr - l), std::max(0, b - t)};
    }
    std::erase_if(pushed, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    if (!pushed.empty()) SDL_UpdateWindowSurfaceRects(w.window, pushed.data(), int(pushed.size()));
    ++w.presented;
}

std::int64_t SdlWindow::framesPresented() const {
    return impl_->presented;
}

Image SdlWindow::frame() const {
    return impl_->picture->image();
}

Image SdlWindow::windowFrame() const {
    Image whole = impl_->picture->image();
    if (!impl_->stripFrame) return whole;
    const Image strip = impl_->stripFrame->image();
    whole.pixels.insert(whole.pixels.end(), strip.pixels.begin(), strip.pixels.end());
    whole.height += strip.height;
    return whole;
}

int SdlWindow::stripPixels() const {
    return impl_->stripH;
}

Point SdlWindow::windowToStage(Point windowPoint) const {
    return impl_->toStage(windowPoint);
}

void SdlWindow::run(Loop& loop) {
    Impl& w = *impl_;
    const std::int64_t start = loop.now();
    bool shotTaken = false;
    while (pumpEvents()) {
        loop.tick();
        present();
        if (!shotTaken && w.options.screenshotAfterMs >= 0 &&
            loop.now() - start >= w.options.screenshotAfterMs) {
            shotTaken = true;
            if (!writePng(frame(), w.options.screenshotPath))
                SDL_Log("could not write the screenshot to %s", w.options.screenshotPath.c_str());
            if (w.options.quitAfterScreenshot) w.open = false;
        }
        if (ManualClock* manual = loop.manualClock()) {
            manual->set(loop.nextFrameTime());
            continue;
        }
        // Sleep until the loop has work again: the next frame while anything moves, else its
        // next timer. Input (or the window wanting its picture back) wakes it for the next frame.
        std::int64_t due = loop.nextBusyTime();
        if (!shotTaken && w.options.screenshotAfterMs >= 0)
            due = std::min(due, start + w.options.screenshotAfterMs);
        for (std::int64_t wait = due - loop.now(); w.open && wait > 0; wait = due - loop.now()) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, int(std::min<std::int64_t>(wait, 1000)))) {
                w.handle(e);
                due = std::min(due, loop.nextFrameTime());
            }
            if (w.pushWhole) present();
        }
    }
}

}  // namespace rt
