/*
 * Fills the static record in one pass, where later steps lean on earlier ones: the platform flags
 * come first, then the descriptor, the screen size, and the stretch, diagonal and density worked
 * out from them. The stage pointer doubles as the mark that init has run, and reset clears it so
 * that init can run again.
 */
#include "layout/GameInfo.h"

#include <algorithm>
#include <cctype>

#include "data/IO.h"
#include "layout/AppDescriptor.h"
#include "manager/EnterFrameManager.h"
#include "manager/TimerManager.h"
#include "rt/stage.h"
#include "rt/system.h"

namespace {

constexpr double PAD_DIAGONAL_INCHES = 6.8;
constexpr double PAD_SCREEN_SCALE = 1.3;

bool containsNoCase(const std::string& text, const std::string& word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        // The casts matter: tolower is undefined for a negative char, which bytes above 127 can
        // be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// NaN, infinity, zero and negative values all count as unknown.
bool densityKnown(double dpi) {
    return std::isfinite(dpi) && dpi > 0;
}

}  // namespace

double GameInfo::densityFactor(double dpi, bool iOS, const std::string& osName) {
    // An unknown density gets the plain factor rather than a division by zero.
    if (!densityKnown(dpi)) return 1;
    if (iOS) {
        // Rounds up to whole factors: an iPhone at 326 dpi gets 2, one at 401 gets 3, an iPad at
        // 264 gets 2. A name with none of these words keeps 1.
        double factor = 1;
        if (containsNoCase(osName, "iphone") || containsNoCase(osName, "ipod")) factor = std::ceil(dpi / 163);
        if (containsNoCase(osName, "ipad")) factor = std::ceil(dpi / 132);
        return factor;
    }
    // The first two limits belong to the step above them and the last two to the step below: 200
    // gives 1.5, 280 and 320 give 2, 480 gives 3.
    if (dpi < 200) return 1;
    if (dpi < 280) return 1.5;
    if (dpi <= 320) return 2;
    if (dpi <= 480) return 3;
    // Denser screens than the table knows keep its top factor instead of falling back to 1.
    return 4;
}

void GameInfo::getPackageInfo(const rt::SystemFacts& facts) {
    if (!facts.appDescriptor) return;
    AppDescriptor d = AppDescriptor::read(*facts.appDescriptor);
    // Outside iOS the id gets a prefix, so "com.example" becomes "air.com.example". This reads
    // isiOS, which init must set first.
    if (d.id) appPackageID = isiOS ? *d.id : "air." + *d.id;
    appAspectRatio = d.aspectRatio;
    appVersion = d.versionNumber;
}

void GameInfo::init(rt::Stage& s, int w, int h, bool debugRun) {
    if (stage) return;
    stage = &s;
    timerManager = std::make_shared<TimerManager>();
    enterFrameManager = std::make_shared<EnterFrameManager>(s);

    const rt::SystemFacts& facts = rt::systemFacts();
    const std::string& os = facts.osName;
    isPC = containsNoCase(os, "win") || containsNoCase(os, "mac");
    isiOS = containsNoCase(os, "iphone") || containsNoCase(os, "ipad") || containsNoCase(os, "itouch");
    getPackageInfo(facts);

    stageOriginalWidth = w;
    stageOriginalHeight = h;
    double fw = facts.fullScreenWidth, fh = facts.fullScreenHeight;
    // A screen the runtime could not measure is taken to be the design size.
    if (isPC || fw <= 0 || fh <= 0) {
        screenWidth = w;
        screenHeight = h;
    } else if (appAspectRatio != "portrait") {
        // Also taken when the descriptor gave no aspect ratio, because an empty optional differs
        // from every text. A screen reported as 1080 by 1920 becomes 1920 wide and 1080 high.
        screenWidth = std::max(fw, fh);
        screenHeight = std::min(fw, fh);
    } else {
        screenWidth = std::min(fw, fh);
        screenHeight = std::max(fw, fh);
    }
    // A 960 by 640 design on a 1920 by 1080 screen gives 2 across and 1.6875 down.
    stageScaleX = screenWidth / stageOriginalWidth;
    stageScaleY = screenHeight / stageOriginalHeight;

    double dpi = facts.dpi;
    if (densityKnown(dpi))
        screenSizeInInch = std::sqrt(std::pow(screenWidth / dpi, 2) + std::pow(screenHeight / dpi, 2));
    // For example, 1920 by 1080 pixels at 320 dpi are 6 by 3.375 inches, a diagonal of about 6.88,
    // which counts as a pad.
    isPad = screenSizeInInch > PAD_DIAGONAL_INCHES;  // false for an unknown (NaN) diagonal
    if (isPad) screenScaleFactor = PAD_SCREEN_SCALE;
    isCN = containsNoCase(facts.language, "cn");
    dpiScaleFactor = densityFactor(dpi, isiOS, os);

    _debug = debugRun;
    if (_debug) {
        // Must come before the wipe, so that the debug run's own folder is emptied and not the
        // player's data.
        IO::setDebugRun(true);
        IO::deleteAllData();
    }
}

void GameInfo::reset() {
    // Disposed before the pointers are dropped, because someone else may still share a manager,
    // which would otherwise go on calling its callbacks.
    if (enterFrameManager) enterFrameManager->dispose();
    if (timerManager) timerManager->dispose();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    stage = nullptr;
    isPC = isiOS = isPad = isCN = false;
    stageOriginalWidth = stageOriginalHeight = screenWidth = screenHeight = screenSizeInInch = nan;
    timerManager.reset();
    enterFrameManager.reset();
    appAspectRatio.reset();
    appPackageID.reset();
    appVersion.reset();
    stageScaleX = stageScaleY = dpiScaleFactor = screenScaleFactor = 1;
    _debug = false;
}
