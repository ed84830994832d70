// The link button's own picture: an orange rounded square with a white "play" triangle, drawn
// in code so the button needs no art file. Edges are smoothed by sampling each pixel 4 x 4 times.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "modules/ad/MiniGame.h"

namespace {

constexpr int SIDE = 96;
constexpr double CORNER = 20;
constexpr int SAMPLES = 4;

// Clamping finds the nearest point of the inner square that runs from 20 to 76; the sample is
// inside when it lies within 20 of that point. (0, 0) clamps to (20, 20), a squared distance of
// 800 against 400, so the corner is cut; (48, 0) gives exactly 400 and counts.
bool insideRoundedSquare(double x, double y) {
    const double cx = std::clamp(x, CORNER, SIDE - CORNER), cy = std::clamp(y, CORNER, SIDE - CORNER);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= CORNER * CORNER;
}

bool insidePlayTriangle(double x, double y) {
    // Points (36, 28), (36, 68), (70, 48).
    const double ax = 36, ay = 28, bx = 36, by = 68, cx = 70, cy = 48;
    auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y),
                 d3 = side(cx, cy, ax, ay, x, y);
    // The same sign for all three edges means inside, whichever way round the corners run; zero,
    // on an edge, counts too. (48, 48) gives -480, -440 and -440.
    return (d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0);
}

// Colours are scaled by alpha before rounding, so with inputs up to 1 no channel exceeds the alpha
// byte: half-covered pure red becomes 0x80800000.
std::uint32_t premultiplied(double alpha, double r, double g, double b) {
    auto channel = [alpha](double c) { return std::uint32_t(std::lround(c * alpha * 255)); };
    return std::uint32_t(std::lround(alpha * 255)) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

std::shared_ptr<const rt::Image> draw() {
    auto image = std::make_shared<rt::Image>(SIDE, SIDE);
    for (int py = 0; py < SIDE; ++py) {
        // Warm orange at the top to deeper orange at the bottom.
        const double t = double(py) / (SIDE - 1);
        const double baseR = 1.0, baseG = 0.62 - 0.2 * t, baseB = 0.11 + 0.1 * t;
        for (int px = 0; px < SIDE; ++px) {
            int covered = 0, white = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const double x = px + (sx + 0.5) / SAMPLES, y = py + (sy + 0.5) / SAMPLES;
                    if (!insideRoundedSquare(x, y)) continue;
                    ++covered;
                    if (insidePlayTriangle(x, y)) ++white;
                }
            // Also keeps the division by covered below from meeting zero.
            if (covered == 0) continue;
            // White is a share of the covered samples only: with 8 of 16 covered and 2 of those
            // white, alpha is 0.5 and w is 0.25.
            const double alpha = double(covered) / (SAMPLES * SAMPLES);
            const double w = double(white) / covered;
            image->pixels[std::size_t(py) * SIDE + px] =
                premultiplied(alpha, baseR * (1 - w) + w, baseG * (1 - w) + w, baseB * (1 - w) + w);
        }
    }
    return image;
}

}  // namespace

std::shared_ptr<const rt::Image> MiniGame::defaultPicture() {
    // Drawn on the first call only, even when several threads ask at once.
    static const std::shared_ptr<const rt::Image> picture = draw();
    return picture;
}
