#include "rt/sdl_window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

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
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    cairo_surface_t* surface = nullptr;
    int screenW = 0, screenH = 0;
    int stripH = 0;  // the host's strip below the picture, in frame pixels
    bool open = true;
    bool mouseDown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;

    Impl(Stage& s, WindowOptions o) : stage(s), options(std::move(o)) {}

    ~Impl() {
        if (surface != nullptr) cairo_surface_destroy(surface);
        if (texture != nullptr) SDL_DestroyTexture(texture);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int frameH() const { return screenH + stripH; }

    // Where the frame (the picture and the strip below it) sits in the window's output.
    SDL_Rect pictureRect() const {
        int ow = screenW, oh = frameH();
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const PictureRect p = fitPicture(screenW, frameH(), ow, oh);
        return SDL_Rect{p.x, p.y, p.w, p.h};
    }

    Point toStage(Point windowPoint) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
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
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer == nullptr) {
        impl_.reset();
        sdlFailure("no renderer for the window");
    }
    // Cairo's ARGB32 and SDL's ARGB8888 are the same native-endian words.
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  w.screenW, w.frameH());
    if (w.texture == nullptr) {
        impl_.reset();
        sdlFailure("no texture for the frame");
    }
    w.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w.screenW, w.frameH());
    if (cairo_surface_status(w.surface) != CAIRO_STATUS_SUCCESS) {
        impl_.reset();
        throw std::runtime_error("no memory for the frame");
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
    cairo_t* cr = cairo_create(w.surface);
    const std::uint32_t c = STAGE_COLOR;
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_paint(cr);
    const double sx = w.screenW / w.stage.designWidth();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w.screenW, w.screenH);
    cairo_clip(cr);
    renderTree(cr, w.stage, Matrix::scaling(sx, w.screenH / w.stage.designHeight()));
    cairo_restore(cr);
    if (w.stripH > 0)
        renderTree(cr, *w.options.strip, Matrix::translation(0, w.screenH) * Matrix::scaling(sx, sx));
    cairo_destroy(cr);
    cairo_surface_flush(w.surface);
    SDL_UpdateTexture(w.texture, nullptr, cairo_image_surface_get_data(w.surface),
                      cairo_image_surface_get_stride(w.surface));
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    const SDL_Rect r = w.pictureRect();
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &r);
    SDL_RenderPresent(w.renderer);
}

namespace {

// The top rows of a frame surface.
Image copyRows(cairo_surface_t* surface, int width, int rows) {
    cairo_surface_flush(surface);
    Image image(width, rows);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < rows; ++y)
        std::memcpy(&image.pixels[std::size_t(y) * width], data + std::size_t(y) * stride,
                    std::size_t(width) * 4);
    return image;
}

}  // namespace

Image SdlWindow::frame() const {
    return copyRows(impl_->surface, impl_->screenW, impl_->screenH);
}

Image SdlWindow::windowFrame() const {
    return copyRows(impl_->surface, impl_->screenW, impl_->frameH());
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
        // Until the next frame is due, wait for input rather than spin.
        const std::int64_t due = loop.nextFrameTime();
        if (ManualClock* manual = loop.manualClock()) {
            manual->set(due);
            continue;
        }
        for (std::int64_t wait = due - loop.now(); w.open && wait > 0; wait = due - loop.now()) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, int(std::min<std::int64_t>(wait, 100)))) w.handle(e);
        }
    }
}

}  // namespace rt
