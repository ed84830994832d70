// The stand-in host's toast and alert as the player sees them: drawn above the game, in the
// host's colours, with their text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "StandInFixture.h"
#include "api/UtilsAPI.h"
#include "host/OverlayStyle.h"
#include "rt/render.h"

namespace {

// The unpremultiplied colour of a pixel.
std::uint32_t rgbAt(const rt::Image& image, int x, int y) {
    std::uint32_t p = image.at(x, y);
    std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    auto channel = [&](int shift) { return std::min(255u, (((p >> shift) & 0xFF) * 255 + a / 2) / a); };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

bool near(std::uint32_t got, std::uint32_t want, int tolerance = 6) {
    for (int shift : {16, 8, 0}) {
        int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        if (std::abs(g - w) > tolerance) return false;
    }
    return true;
}

std::uint32_t blend(std::uint32_t over, double alpha, std::uint32_t under) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        out |= std::uint32_t(o * alpha + u * (1 - alpha) + 0.5) << shift;
    }
    return out;
}

// How many pixels of a band differ clearly from its background: the drawn text.
int inkIn(const rt::Image& image, int x0, int y0, int x1, int y1, std::uint32_t background) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += !near(rgbAt(image, x, y), background, 40);
    return ink;
}

}  // namespace

TEST_F(StandInHostTest, ToastAndAlertAreDrawnAboveTheGame) {
    startHost();
    UtilsAPI::track("uappwall_init", Value(), true);
    UtilsAPI::showInfo("发布时请勿调用 IO.deleteAllData 方法");
    UtilsAPI::alert("提示", "发布时请勿调用 IO.deleteAllData 方法");
    rt::Image shot = rt::screenshot(*stage, 375, 512);
    if (const char* keep = std::getenv("STANDIN_SCREENSHOT")) rt::writePng(shot, keep);

    using namespace overlaystyle;
    EXPECT_TRUE(near(rgbAt(shot, 10, 10), blend(DIM, DIM_ALPHA, rt::STAGE_COLOR)));  // the game, dimmed
    EXPECT_TRUE(near(rgbAt(shot, 50, 200), PANEL));                                  // the alert's panel
    EXPECT_TRUE(near(rgbAt(shot, 125, 316), YES));                                   // its one button
    EXPECT_TRUE(near(rgbAt(shot, 45, 416), TOAST));                                  // the toast
    EXPECT_GT(inkIn(shot, 54, 180, 321, 204, PANEL), 20);                            // the title
    EXPECT_GT(inkIn(shot, 54, 234, 321, 256, PANEL), 20);                            // the message
    EXPECT_GT(inkIn(shot, 50, 404, 325, 428, TOAST), 40);                            // the toast's text

    auto tracked = lines(host->trackingLog());
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(tracked[0])["key"], "uappwall_init");
}
