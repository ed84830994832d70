#pragma once
// The one process-wide record of where the game runs: the stage, the design size, the screen
// size in device pixels, the stretch of the design area per axis, the density factor for sizes
// given in device points, and the platform flags. Filled by the first init; later calls (a
// loaded module's own) change nothing.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

class TimerManager;
class EnterFrameManager;
namespace rt {
class Stage;
struct SystemFacts;
}  // namespace rt

class GameInfo {
  public:
    static inline rt::Stage* stage = nullptr;
    static inline bool isPC = false;
    static inline bool isiOS = false;
    static inline bool isPad = false;
    static inline bool isCN = false;
    static inline double stageOriginalWidth = std::numeric_limits<double>::quiet_NaN();
    static inline double stageOriginalHeight = std::numeric_limits<double>::quiet_NaN();
    static inline double screenWidth = std::numeric_limits<double>::quiet_NaN();
    static inline double screenHeight = std::numeric_limits<double>::quiet_NaN();
    static inline double screenSizeInInch = std::numeric_limits<double>::quiet_NaN();
    static inline std::shared_ptr<TimerManager> timerManager;
    static inline std::shared_ptr<EnterFrameManager> enterFrameManager;
    static inline std::optional<std::string> appAspectRatio;
    static inline std::optional<std::string> appPackageID;
    static inline std::optional<std::string> appVersion;
    static inline double stageScaleX = 1;
    static inline double stageScaleY = 1;
    static inline double dpiScaleFactor = 1;
    static inline double screenScaleFactor = 1;

    // Debug mode (true when left out) wipes the stored data, in a storage folder of its own.
    // Every caller of ours passes the flag.
    static void init(rt::Stage& stage, int stageOriginalWidth, int stageOriginalHeight, bool debug = true);
    static bool debug() { return _debug; }

    // The density factor for a screen of this many dots per inch, by the platform rules.
    static double densityFactor(double dpi, bool iOS, const std::string& osName);

    // Back to the state before init (for tests and for a module run on its own).
    static void reset();

  private:
    static void getPackageInfo(const rt::SystemFacts& facts);
    static inline bool _debug = false;
};
